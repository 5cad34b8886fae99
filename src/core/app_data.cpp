/*
 * Keeps the settings, session and draft texts as three files in one per-user folder. Every save
 * goes through write_replacing and every load through read_if_present, and both get their path
 * from app_data_file. The contents pass through as plain text; nothing here parses them.
 */
#include "core/app_data.hpp"

#include <sys/stat.h>

#include <system_error>

namespace verdel::core {

Result<std::filesystem::path> app_data_file(const UserFolders& folders, std::string_view name) {
    // The same text as for any other folder the platform cannot name.
    if (!folders.data_home) return Error{"unknown path"};
    const std::filesystem::path folder = *folders.data_home / app_data_folder_name;
    std::error_code ec;
    // A folder that is already there is no error, so this runs on every call, and a load creates
    // the folder too.
    std::filesystem::create_directories(folder, ec);
    if (ec) return os_error(ec.value());
    return folder / name;
}

Result<void> write_replacing(const UserFolders& folders, std::string_view name, std::string_view contents) {
    auto target = app_data_file(folders, name);
    if (!target) return Error{target.error()};
    // "settings.json" is written as "settings.json.tmp" first.
    std::filesystem::path temporary = *target;
    // The temporary lies beside its target because a rename replaces a file in one step only
    // within the same file system.
    temporary += ".tmp";
    return replace_durably(*target, temporary, contents);
}

Result<std::optional<std::string>> read_if_present(const UserFolders& folders, std::string_view name) {
    auto path = app_data_file(folders, name);
    if (!path) return Error{path.error()};
    struct stat st {};
    // Absence is a success that holds nothing, so a first start is no error; a file that is found
    // but cannot be read still is.
    if (::stat(path->c_str(), &st) != 0) return std::nullopt;
    auto text = read_text_file(path->string());
    if (!text) return Error{text.error()};
    return std::move(*text);
}

Result<void> save_settings_file(const UserFolders& folders, std::string_view contents) {
    return write_replacing(folders, "settings.json", contents);
}

Result<std::optional<std::string>> load_settings_file(const UserFolders& folders) {
    return read_if_present(folders, "settings.json");
}

Result<void> save_session(const UserFolders& folders, std::string_view contents) {
    return write_replacing(folders, "session.json", contents);
}

Result<std::optional<std::string>> load_session(const UserFolders& folders) {
    return read_if_present(folders, "session.json");
}

Result<void> save_draft(const UserFolders& folders, std::string_view contents) {
    return write_replacing(folders, "draft.json", contents);
}

Result<std::optional<std::string>> load_draft(const UserFolders& folders) {
    return read_if_present(folders, "draft.json");
}

}  // namespace verdel::core
