#include "core/fs_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/base64.hpp"
#include "core/text_files.hpp"
#include "core/unicode.hpp"

namespace verdel::core {

namespace {

// "Exists" is anything the system can describe, a dangling link included.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool has_markdown_extension(std::string_view name) {
    const std::string lower = to_lower(name);
    return lower.ends_with(".md") || lower.ends_with(".markdown");
}

// Creates `path` as a new empty file and answers 0, or the errno value;
// EEXIST when anything is already there, so nothing is ever truncated.
int create_new_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    return ::close(fd) == 0 ? 0 : errno;
}

// The last component of a path text and the text before it, with separators
// at the end of either left out: "/w/docs/" gives "/w" and "docs", "/a.md"
// gives "/" and "a.md", "a.md" gives "" and "a.md". The root and the empty
// text have no parent.
struct SplitPath {
    std::string_view parent;
    std::string_view name;
};

std::optional<SplitPath> split_parent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.empty() || path == "/") return std::nullopt;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return SplitPath{{}, path};
    std::string_view parent = path.substr(0, slash);
    while (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
    if (parent.empty()) parent = path.substr(0, 1);
    return SplitPath{parent, path.substr(slash + 1)};
}

// The text after the last "." of a file name; a name whose only "." is its
// first character has none.
std::optional<std::string_view> extension_of(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return file_name.substr(dot + 1);
}

}  // namespace

std::string join_path(std::string_view dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path += dir;
    if (!dir.empty() && dir.back() != '/') path += '/';
    path += name;
    return path;
}

Result<std::string> create_file(const std::string& dir, const std::string& name) {
    std::string file_name{trim_white_space(name)};
    if (file_name.empty()) return Error{"ファイル名が空です"};
    if (!has_markdown_extension(file_name)) file_name += ".md";
    std::string path = join_path(dir, file_name);
    if (exists(path)) return Error{"同名のファイルが既に存在します"};
    if (const int code = create_new_file(path); code != 0) return os_error(code);
    return path;
}

Result<std::string> create_folder(const std::string& dir, const std::string& name) {
    const std::string_view folder_name = trim_white_space(name);
    if (folder_name.empty()) return Error{"フォルダ名が空です"};
    if (folder_name.find_first_of("/\\") != std::string_view::npos) {
        return Error{"フォルダ名に \\ や / は使えません"};
    }
    std::string path = join_path(dir, folder_name);
    if (exists(path)) return Error{"同名のファイルまたはフォルダが既に存在します"};
    if (::mkdir(path.c_str(), 0777) != 0) return os_error(errno);
    return path;
}

Result<std::string> rename_path(const std::string& from, const std::string& name) {
    std::string new_name{trim_white_space(name)};
    if (new_name.empty()) return Error{"名前が空です"};
    const auto split = split_parent(from);
    if (!split) return Error{"親フォルダを取得できません"};
    if (new_name.find('.') == std::string::npos && is_regular_file(from)) {
        if (const auto extension = extension_of(split->name)) {
            new_name += '.';
            new_name += *extension;
        }
    }
    std::string path = join_path(split->parent, new_name);
    if (exists(path)) return Error{"同名が既に存在します"};
    if (std::rename(from.c_str(), path.c_str()) != 0) return os_error(errno);
    return path;
}

Result<void> trash_path(const std::function<Result<void>(const std::string&)>& trash,
                        const std::string& path) {
    if (!trash) return Error{"the desktop trash is not available"};
    return trash(path);
}

Result<std::string> save_image_file(const std::string& dir, const std::string& stem, const std::string& ext,
                                    const std::string& data_base64) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return os_error(ec.value());
    auto bytes = decode_base64(data_base64);
    if (!bytes) return Error{bytes.error()};
    // The numbers end somewhere, so that a folder where every name seems
    // taken is answered with a text instead of a search without end.
    for (unsigned long n = 1; n <= max_image_number; ++n) {
        std::string name = stem + "-" + std::to_string(n) + "." + ext;
        const std::string path = join_path(dir, name);
        // The exclusive creation is the existence test: a name that appears
        // meanwhile moves on to the next number instead of being overwritten.
        const int code = create_new_file(path);
        if (code == EEXIST) continue;
        if (code != 0) return os_error(code);
        if (auto written = write_all_bytes(path, *bytes); !written) {
            ::unlink(path.c_str());
            return Error{written.error()};
        }
        return name;
    }
    return Error{"空いているファイル名が見つかりません"};
}

}  // namespace verdel::core
