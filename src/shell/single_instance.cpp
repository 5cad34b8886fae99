#include "shell/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace verdel::shell {

namespace {

using nlohmann::json;

std::string socket_name_for(const std::filesystem::path& data_dir) {
    GString_ digest{g_compute_checksum_for_string(G_CHECKSUM_SHA256, data_dir.c_str(), -1)};
    return "app.verdel.desktop/" + std::string{digest.get()}.substr(0, 32);
}

GPtr<GSocketAddress> address_for(const std::string& name) {
    return GPtr<GSocketAddress>::adopt(g_unix_socket_address_new_with_type(
        name.c_str(), static_cast<gint>(name.size()), G_UNIX_SOCKET_ADDRESS_ABSTRACT));
}

// Sends the launch to a listening primary; false when nobody listens yet.
bool hand_over(const std::string& socket_name, const Launch& launch) {
    auto client = GPtr<GSocketClient>::adopt(g_socket_client_new());
    g_socket_client_set_timeout(client.get(), 5);
    auto address = address_for(socket_name);
    GError* error = nullptr;
    auto connection = GPtr<GSocketConnection>::adopt(
        g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, &error));
    if (!connection) {
        g_clear_error(&error);
        return false;
    }
    // Names need not be UTF-8 here; such bytes travel as U+FFFD, as the
    // folder tree shows them.
    const std::string message =
        json{{"args", launch.args}, {"cwd", launch.cwd}}.dump(-1, ' ', false, json::error_handler_t::replace);
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
    gsize written = 0;
    const bool sent =
        g_output_stream_write_all(out, message.data(), message.size(), &written, nullptr, &error) &&
        g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, &error);
    g_clear_error(&error);
    return sent;
}

}  // namespace

std::optional<SingleInstance> SingleInstance::acquire(const std::filesystem::path& data_dir,
                                                      const Launch& launch, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const auto lock_path = data_dir / "instance.lock";
    const std::string name = socket_name_for(data_dir);
    const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without the lock the channel alone tells whether another instance
        // runs; when none answers, this one runs alone.
        const std::string why = g_strerror(errno);
        if (hand_over(name, launch)) return std::nullopt;
        error = "cannot open " + lock_path.string() + " (" + why + "); running as a lone instance";
        return SingleInstance{-1, name};
    }
    // The primary may hold the lock a moment before it listens, and may be on
    // its way out; keep trying both for a few seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return SingleInstance{fd, name};
        if (hand_over(name, launch)) {
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    error = "another instance holds " + lock_path.string() + " but does not answer";
    return std::nullopt;
}

SingleInstance::SingleInstance(int lock_fd, std::string socket_name)
    : lock_fd_(lock_fd), socket_name_(std::move(socket_name)) {}

SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : lock_fd_(std::exchange(other.lock_fd_, -1)),
      socket_name_(std::move(other.socket_name_)),
      service_(std::move(other.service_)),
      handler_(std::move(other.handler_)) {}

SingleInstance::~SingleInstance() {
    if (service_) g_socket_service_stop(service_.get());
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool SingleInstance::listen(Handler handler, std::string& error) {
    handler_ = std::make_unique<Handler>(std::move(handler));
    service_ = GPtr<GSocketService>::adopt(g_socket_service_new());
    auto address = address_for(socket_name_);
    GError* gerror = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &gerror)) {
        error = gerror->message;
        g_error_free(gerror);
        return false;
    }
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), handler_.get());
    g_socket_service_start(service_.get());
    return true;
}

gboolean SingleInstance::on_incoming(GSocketService*, GSocketConnection* connection, GObject*,
                                     gpointer data) {
    auto& handler = *static_cast<Handler*>(data);
    GSocket* socket = g_socket_connection_get_socket(connection);
    GError* error = nullptr;
    auto credentials = GPtr<GCredentials>::adopt(g_socket_get_credentials(socket, &error));
    if (!credentials || g_credentials_get_unix_user(credentials.get(), nullptr) != getuid()) {
        g_clear_error(&error);
        return TRUE;
    }
    // A launch message is small and written at once; the timeout keeps a
    // stalled peer from holding the window.
    g_socket_set_timeout(socket, 2);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string message;
    char buffer[4096];
    for (;;) {
        const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, &error);
        if (n <= 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
        if (message.size() > (1u << 20)) break;
    }
    g_clear_error(&error);
    const json parsed = json::parse(message, nullptr, false);
    if (!parsed.is_object()) return TRUE;
    Launch launch;
    if (const auto args = parsed.find("args"); args != parsed.end() && args->is_array()) {
        for (const auto& arg : *args) {
            if (arg.is_string()) launch.args.push_back(arg.get<std::string>());
        }
    }
    if (const auto cwd = parsed.find("cwd"); cwd != parsed.end() && cwd->is_string()) {
        launch.cwd = cwd->get<std::string>();
    }
    handler(launch);
    return TRUE;
}

}  // namespace verdel::shell
