#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"

namespace verdel::core {

// Well-known folders of the user, as the platform layer found them.
struct UserFolders {
    std::optional<std::filesystem::path> documents;
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> data_home;
};

// Files larger than this are refused instead of being held in memory whole.
inline constexpr std::uint64_t max_file_size = std::uint64_t{256} << 20;

inline constexpr const char* not_a_regular_file_text = "通常のファイルではありません";
inline constexpr const char* file_too_large_text = "ファイルが大きすぎます（上限 256 MiB）";

Result<std::string> read_text_file(const std::string& path);

// Owns one file descriptor.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Hands the descriptor to a new owner.
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }
    // Closing can report a deferred write error, so writers close explicitly.
    int close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// A regular file open for reading, and its size when it was opened.
struct OpenedFile {
    Fd fd;
    std::uint64_t size;
};

// Opens a regular file of at most `max_file_size` bytes for reading, with
// the refusals of `read_all_bytes`; the caller reads it at its own pace.
Result<OpenedFile> open_for_reading(const std::filesystem::path& path);

// Replaces the file at `path` (through symbolic links, at their target) with
// `contents`: the text goes to a new file in the same folder, which is
// flushed to the disk and renamed over the target, keeping the target's
// permission bits and owner. A failure leaves the old file as it was.
//
// Where a rename would not give the same file back, the target is written in
// place instead: the folder does not let us create a file, the file has other
// hard links, its owner cannot be kept, or it is a mount point. The space for
// the new text is reserved first, and the old text is written back when the
// write fails nonetheless.
Result<void> write_text_file(const std::string& path, const std::string& contents);

Result<std::string> default_save_dir(const UserFolders& folders);

// The whole content of a regular file of at most `max_file_size` bytes. The
// file is opened without blocking, so a named pipe or a device is refused
// instead of stalling the caller.
Result<std::string> read_all_bytes(const std::filesystem::path& path);

// Writes `bytes` to `path`, created or truncated.
Result<void> write_all_bytes(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to `temporary`, flushes it to the disk, renames it over
// `target` and flushes the folder, so that after a crash or a power cut the
// target holds either its old content or the new one.
Result<void> replace_durably(const std::filesystem::path& target, const std::filesystem::path& temporary,
                             std::string_view bytes);

}  // namespace verdel::core
