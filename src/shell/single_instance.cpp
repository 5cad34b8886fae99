/*
 * Settles which process serves a data folder and passes later launches to it. acquire tries a file
 * lock first and the folder's abstract socket second: winning the lock makes this process the
 * primary, while reaching a listener ends its part. The primary then has to call listen, because
 * until it does a second launch can only keep retrying. After that on_incoming runs from the main
 * loop, reads one JSON message per connection and gives the launch to the stored handler.
 */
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

// The digest keeps the name short whatever the path's length: 19 characters of prefix and 32 hex
// digits make 51, well within a Unix socket address. It covers the path's text, so both launches
// must spell the folder alike.
std::string socket_name_for(const std::filesystem::path& data_dir) {
    GUnique<char> digest{g_compute_checksum_for_string(G_CHECKSUM_SHA256, data_dir.c_str(), -1)};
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
    auto connection = GPtr<GSocketConnection>::adopt(
        g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, nullptr));
    if (!connection) return false;
    // Names need not be UTF-8 here; such bytes travel as U+FFFD, as the
    // folder tree shows them.
    const std::string message =
        json{{"args", launch.args}, {"cwd", launch.cwd}}.dump(-1, ' ', false, json::error_handler_t::replace);
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
    gsize written = 0;
    // Closing marks the end of the message, since on_incoming reads until end of stream. True
    // means sent, not yet handled.
    return g_output_stream_write_all(out, message.data(), message.size(), &written, nullptr, nullptr) &&
           g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
}

}  // namespace

core::Result<Acquired> SingleInstance::acquire(const std::filesystem::path& data_dir, const Launch& launch) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const auto lock_path = data_dir / "instance.lock";
    const std::string name = socket_name_for(data_dir);
    // The flock counts, not the file's existence, so a file left by an ended process blocks
    // nobody. Close-on-exec keeps programs started from here from holding the lock on.
    core::Fd lock{::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
    if (!lock) {
        // Without the lock the channel alone tells whether another instance
        // runs; when none answers, this one runs alone.
        const std::string why = g_strerror(errno);
        if (hand_over(name, launch)) return HandedOver{};
        return Primary{SingleInstance{std::move(lock), name},
                       "cannot open " + lock_path.string() + " (" + why + "); running as a lone instance"};
    }
    // The primary may hold the lock a moment before it listens, and may be on
    // its way out; keep trying both for a few seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Trying the lock first in each round lets this launch take over as soon as an exiting
        // primary lets go.
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            return Primary{SingleInstance{std::move(lock), name}, std::nullopt};
        }
        if (hand_over(name, launch)) return HandedOver{};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return core::Error{"another instance holds " + lock_path.string() + " but does not answer"};
}

SingleInstance::SingleInstance(core::Fd lock, std::string socket_name)
    : lock_(std::move(lock)), socket_name_(std::move(socket_name)) {}

SingleInstance::~SingleInstance() {
    if (service_) g_socket_service_stop(service_.get());
}

core::Result<void> SingleInstance::listen(Handler handler) {
    // The signal gets the handler's bare address, so the handler lives on the heap, where moving
    // this object does not change it.
    handler_ = std::make_unique<Handler>(std::move(handler));
    service_ = GPtr<GSocketService>::adopt(g_socket_service_new());
    auto address = address_for(socket_name_);
    GOut<GError> error;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, error.out())) {
        return core::Error{error->message};
    }
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), handler_.get());
    g_socket_service_start(service_.get());
    return {};
}

gboolean SingleInstance::on_incoming(GSocketService*, GSocketConnection* connection, GObject*,
                                     gpointer data) {
    auto& handler = *static_cast<Handler*>(data);
    GSocket* socket = g_socket_connection_get_socket(connection);
    auto credentials = GPtr<GCredentials>::adopt(g_socket_get_credentials(socket, nullptr));
    // Checked before a byte is read; a peer whose user cannot be determined is refused as well.
    if (!credentials || g_credentials_get_unix_user(credentials.get(), nullptr) != getuid()) return TRUE;
    // A launch message is small and written at once; the timeout keeps a
    // stalled peer from holding the window.
    g_socket_set_timeout(socket, 2);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string message;
    char buffer[4096];
    for (;;) {
        const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
        if (n <= 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
        // Past 1 MiB reading stops; an object cut short lacks its closing brace and is dropped by
        // the parse below.
        if (message.size() > (1u << 20)) break;
    }
    // With exceptions off, broken or empty text gives a discarded value, which is not an object.
    const json parsed = json::parse(message, nullptr, false);
    if (!parsed.is_object()) return TRUE;
    Launch launch;
    if (const auto args = parsed.find("args"); args != parsed.end() && args->is_array()) {
        // Entries of another type are skipped and missing keys leave their fields empty, so {}
        // still reaches the handler, as an empty launch.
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
