#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "core/text_files.hpp"

namespace verdel::core {

// The per-user folder of the program's own files: the data folder joined
// with the application identifier.
inline constexpr std::string_view app_data_folder_name = "app.verdel.desktop";

// The path of `name` in the app-data folder, which is created with its
// missing parents first.
Result<std::filesystem::path> app_data_file(const UserFolders& folders, std::string_view name);

// Writes "<name>.tmp" whole and flushed to the disk, then renames it over
// `name`: a reader sees the old file or the new one, never a mixture, also
// after a power cut.
Result<void> write_replacing(const UserFolders& folders, std::string_view name, std::string_view contents);

// The text of `name`, or nothing when the file cannot be found.
Result<std::optional<std::string>> read_if_present(const UserFolders& folders, std::string_view name);

Result<void> save_settings_file(const UserFolders& folders, std::string_view contents);
Result<std::optional<std::string>> load_settings_file(const UserFolders& folders);
Result<void> save_session(const UserFolders& folders, std::string_view contents);
Result<std::optional<std::string>> load_session(const UserFolders& folders);
Result<void> save_draft(const UserFolders& folders, std::string_view contents);
Result<std::optional<std::string>> load_draft(const UserFolders& folders);

}  // namespace verdel::core
