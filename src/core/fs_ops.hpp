#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace verdel::core {

// `dir` and `name` joined as texts: a "/" goes between them unless `dir` is
// empty or already ends with one. Nothing else of either text is changed.
std::string join_path(std::string_view dir, std::string_view name);

// Creates an empty Markdown file named by the trimmed `name` (".md" is added
// unless the name ends with ".md" or ".markdown" in any letter case) and
// answers its path.
Result<std::string> create_file(const std::string& dir, const std::string& name);

// Creates the folder `name` (trimmed) inside the existing `dir` and answers
// its path.
Result<std::string> create_folder(const std::string& dir, const std::string& name);

// Renames the file or folder `from` to `name` (trimmed) in the same parent
// folder and answers the new path. A file keeps its extension when the new
// name has no ".".
Result<std::string> rename_path(const std::string& from, const std::string& name);

// Hands `path` to the desktop trash through `trash`, which the platform layer
// supplies.
Result<void> trash_path(const std::function<Result<void>(const std::string&)>& trash,
                        const std::string& path);

inline constexpr unsigned long max_image_number = 10000;

// Stores the Base64 data as a new file "<stem>-<n>.<ext>" in `dir` (created
// when missing), with the lowest n from 1 to `max_image_number` that is free,
// and answers the file's name alone.
Result<std::string> save_image_file(const std::string& dir, const std::string& stem, const std::string& ext,
                                    const std::string& data_base64);

}  // namespace verdel::core
