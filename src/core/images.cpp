/*
 * Recognises an image by the extension of its file name and loads it as Base64 text with its MIME
 * type.
 */
#include "core/images.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "core/base64.hpp"
#include "core/text_files.hpp"
#include "core/unicode.hpp"

namespace verdel::core {

std::optional<std::string> image_mime_for_name(std::string_view name) {
    struct Entry {
        const char* ext;
        const char* mime;
    };
    static constexpr Entry types[] = {
        {"png", "image/png"}, {"jpg", "image/jpeg"},   {"jpeg", "image/jpeg"},
        {"gif", "image/gif"}, {"webp", "image/webp"},  {"svg", "image/svg+xml"},
        {"bmp", "image/bmp"}, {"ico", "image/x-icon"}, {"avif", "image/avif"},
    };
    // A dot before the last slash belongs to a folder, so "/a.b/png" gives nothing, while
    // "/a/x.PNG" gives "PNG", lowered to match the table.
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    const std::string ext = to_lower(name.substr(dot + 1));
    for (const Entry& entry : types) {
        if (ext == entry.ext) return entry.mime;
    }
    return std::nullopt;
}

Result<ImageData> read_image_file(const std::string& path) {
    auto mime = image_mime_for_name(path);
    if (!mime) return Error{"画像ファイルではありません"};
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. read_all_bytes checks the
    // kind again on the descriptor it opens and adds the size limit.
    if (::stat(path.c_str(), &st) != 0) return os_error(errno);
    if (!S_ISREG(st.st_mode)) return Error{"通常のファイルではありません"};
    auto bytes = read_all_bytes(path);
    if (!bytes) return Error{bytes.error()};
    return ImageData{std::move(*mime), encode_base64(*bytes)};
}

}  // namespace verdel::core
