#include "core/text_files.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "core/unicode.hpp"

namespace verdel::core {

namespace {

// 0, or the errno value of the first failing write.
int write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int pwrite_fully(int fd, std::string_view bytes) {
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return 0;
}

// Reads from the current offset to the end, refusing more than the limit.
Result<std::string> read_to_end(int fd, std::size_t expected) {
    std::string bytes;
    bytes.reserve(expected);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > max_file_size) {
            return Error{file_too_large_text};
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The folder part of a path text: "/a/b.md" gives "/a", "/b.md" gives "/".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a write through `path` lands on: symbolic links are followed
// (a relative target against the link's own folder) to the first name that
// is not a link, which need not exist yet.
Result<std::string> final_name(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // One byte more than a path may hold, so a full buffer means too long.
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return os_error(errno);
        if (static_cast<std::size_t>(n) == target.size()) return os_error(ENAMETOOLONG);
        std::string next{target.data(), static_cast<std::size_t>(n)};
        if (!next.starts_with('/')) {
            std::string folder = folder_of(path);
            if (!folder.ends_with('/')) folder += '/';
            next = folder + next;
        }
        path = std::move(next);
    }
    return os_error(ELOOP);
}

// Creates a new, empty file with an unused name in `folder`; the system's
// file-creation mask applies to its permissions, as for any new file.
struct NewFile {
    int fd;
    std::string path;
};

// Answers 0 with `out` filled, or the errno value.
int create_sibling(const std::string& folder, NewFile& out) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".verdel-%08x.tmp", random());
        std::string path = folder.ends_with('/') ? folder + name : folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            out = NewFile{fd, std::move(path)};
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int sync_folder(const std::string& folder) {
    Fd fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!fd) return errno;
    // Some file systems cannot flush a folder; their renames are as durable
    // as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// Errors of creating a file in the target's folder after which the target
// itself may still be written.
bool folder_refuses_new_files(int code) { return code == EACCES || code == EPERM; }

// Replaces `target` by a renamed new file. Answers nothing when a rename
// cannot keep what the target is (see write_text_file); `old` describes the
// existing target, if any.
std::optional<Result<void>> replace_by_rename(const std::string& target, const struct stat* old,
                                              std::string_view bytes) {
    if (old && old->st_nlink > 1) return std::nullopt;
    const std::string folder = folder_of(target);
    NewFile created{-1, {}};
    if (const int code = create_sibling(folder, created); code != 0) {
        if (old && folder_refuses_new_files(code)) return std::nullopt;
        return os_error(code);
    }
    Fd fd{created.fd};
    const std::string& temporary = created.path;
    auto discard = [&](int code) -> Result<void> {
        ::unlink(temporary.c_str());
        return os_error(code);
    };
    if (old) {
        struct stat mine {};
        if (::fstat(fd.get(), &mine) != 0) return discard(errno);
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
            ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            ::unlink(temporary.c_str());
            return std::nullopt;
        }
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return discard(errno);
    }
    if (const int code = write_fully(fd.get(), bytes); code != 0) return discard(code);
    if (::fsync(fd.get()) != 0) return discard(errno);
    if (fd.close() != 0) return discard(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        if (old && (code == EBUSY || code == EXDEV)) return std::nullopt;
        return os_error(code);
    }
    if (const int code = sync_folder(folder); code != 0) return os_error(code);
    return Result<void>{};
}

Result<void> write_in_place(const std::string& target, std::string_view bytes) {
    Fd fd{::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!fd) return os_error(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return os_error(errno);
    if (!S_ISREG(st.st_mode)) return Error{not_a_regular_file_text};
    auto old = read_to_end(fd.get(), static_cast<std::size_t>(st.st_size));
    if (!old) return Error{old.error()};
    // With the space reserved, a full disk is found before the first byte
    // of the old text is overwritten.
    if (bytes.size() > old->size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return os_error(errno);
    }
    auto restore = [&](int code) -> Result<void> {
        if (pwrite_fully(fd.get(), *old) == 0) {
            (void)::ftruncate(fd.get(), static_cast<off_t>(old->size()));
            (void)::fsync(fd.get());
        }
        return os_error(code);
    };
    if (const int code = pwrite_fully(fd.get(), bytes); code != 0) return restore(code);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return restore(errno);
    if (::fsync(fd.get()) != 0) return restore(errno);
    if (fd.close() != 0) return os_error(errno);
    return {};
}

}  // namespace

Result<OpenedFile> open_for_reading(const std::filesystem::path& path) {
    // Opening a named pipe without O_NONBLOCK waits for a writer.
    Fd fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!fd) return os_error(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return os_error(errno);
    if (S_ISDIR(st.st_mode)) return os_error(EISDIR);
    if (!S_ISREG(st.st_mode)) return Error{not_a_regular_file_text};
    if (static_cast<std::uint64_t>(st.st_size) > max_file_size) return Error{file_too_large_text};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return os_error(errno);
    return OpenedFile{std::move(fd), static_cast<std::uint64_t>(st.st_size)};
}

Result<std::string> read_all_bytes(const std::filesystem::path& path) {
    auto file = open_for_reading(path);
    if (!file) return Error{file.error()};
    return read_to_end(file->fd.get(), static_cast<std::size_t>(file->size));
}

Result<void> write_all_bytes(const std::filesystem::path& path, std::string_view bytes) {
    Fd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666)};
    if (!fd) return os_error(errno);
    if (const int code = write_fully(fd.get(), bytes); code != 0) return os_error(code);
    if (fd.close() != 0) return os_error(errno);
    return {};
}

Result<void> replace_durably(const std::filesystem::path& target, const std::filesystem::path& temporary,
                             std::string_view bytes) {
    {
        Fd fd{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666)};
        if (!fd) return os_error(errno);
        if (const int code = write_fully(fd.get(), bytes); code != 0) return os_error(code);
        if (::fsync(fd.get()) != 0) return os_error(errno);
        if (fd.close() != 0) return os_error(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) return os_error(errno);
    if (const int code = sync_folder(target.parent_path().string()); code != 0) return os_error(code);
    return {};
}

Result<std::string> read_text_file(const std::string& path) {
    auto bytes = read_all_bytes(path);
    if (!bytes) return Error{bytes.error()};
    if (!is_valid_utf8(*bytes)) return Error{"stream did not contain valid UTF-8"};
    return bytes;
}

Result<void> write_text_file(const std::string& path, const std::string& contents) {
    auto target = final_name(path);
    if (!target) return Error{target.error()};
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return os_error(EISDIR);
        if (!S_ISREG(st.st_mode)) return Error{not_a_regular_file_text};
        // A file we may not write stays refused, although a rename could
        // replace it.
        if (Fd probe{::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)}; !probe) {
            return os_error(errno);
        }
    } else if (errno != ENOENT) {
        return os_error(errno);
    }
    if (auto replaced = replace_by_rename(*target, exists ? &st : nullptr, contents)) {
        return std::move(*replaced);
    }
    return write_in_place(*target, contents);
}

Result<std::string> default_save_dir(const UserFolders& folders) {
    if (folders.documents) return folders.documents->string();
    if (folders.home) return folders.home->string();
    return Error{"unknown path"};
}

}  // namespace verdel::core
