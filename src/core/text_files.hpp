#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.hpp"

namespace verdel::core {

// Well-known folders of the user, as the platform layer found them.
struct UserFolders {
    std::optional<std::filesystem::path> documents;
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> data_home;
};

Result<std::string> read_text_file(const std::string& path);
Result<void> write_text_file(const std::string& path, const std::string& contents);
Result<std::string> default_save_dir(const UserFolders& folders);

// Whole-file helpers shared by the commands; failures carry the errno text.
Result<std::string> read_all_bytes(const std::filesystem::path& path);
Result<void> write_all_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace verdel::core
