#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace verdel::core {

// An image as the page takes it: its MIME type and its bytes in Base64.
struct ImageData {
    std::string mime;
    std::string base64;
};

// The MIME type of an image file, by the extension of its name in any letter
// case; none for names that are not an image's.
std::optional<std::string> image_mime_for_name(std::string_view name);

// Reads a regular file whose name is an image's, e.g. one dropped on the
// editor. Folders, devices and pipes are refused before anything is opened.
Result<ImageData> read_image_file(const std::string& path);

}  // namespace verdel::core
