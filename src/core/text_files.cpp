#include "core/text_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/unicode.hpp"

namespace verdel::core {

namespace {

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a deferred write error, so writers close explicitly.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

}  // namespace

Result<std::string> read_all_bytes(const std::filesystem::path& path) {
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.get() < 0) return os_error(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return os_error(errno);
    if (S_ISDIR(st.st_mode)) return os_error(EISDIR);
    std::string bytes;
    bytes.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

Result<void> write_all_bytes(const std::filesystem::path& path, std::string_view bytes) {
    Fd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (fd.get() < 0) return os_error(errno);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fd.close() != 0) return os_error(errno);
    return {};
}

Result<std::string> read_text_file(const std::string& path) {
    auto bytes = read_all_bytes(path);
    if (!bytes) return Error{bytes.error()};
    if (!is_valid_utf8(*bytes)) return Error{"stream did not contain valid UTF-8"};
    return bytes;
}

Result<void> write_text_file(const std::string& path, const std::string& contents) {
    return write_all_bytes(path, contents);
}

Result<std::string> default_save_dir(const UserFolders& folders) {
    if (folders.documents) return folders.documents->string();
    if (folders.home) return folders.home->string();
    return Error{"unknown path"};
}

}  // namespace verdel::core
