#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace verdel::core {

// One entry of a folder tree.
struct TreeNode {
    std::string name;  // the entry's own name
    std::string path;  // the listed folder's path joined with `name`
    bool is_dir = false;
    // A folder's kept entries, sorted; nothing for any other entry.
    std::optional<std::vector<TreeNode>> children;

    bool operator==(const TreeNode&) const = default;
};

// One matching line of a search.
struct SearchHit {
    std::string path;        // the file's full path
    std::string name;        // the file's own name
    std::uint32_t line = 0;  // counted from 1
    std::string text;        // the line, trimmed, at most 200 characters

    bool operator==(const SearchHit&) const = default;
};

// The hits as the JSON text the page receives: an array of {"path", "name",
// "line", "text"}, compact, strings escaped as nlohmann's dump() escapes them.
std::string hits_json(const std::vector<SearchHit>& hits);

// The kept entries of `dir` as a tree, each level sorted folders first, then
// by lower-case name. Folders named ".git", "dist", "target", "node_modules"
// or beginning with "." are never entered; links to folders count as files.
// Without `show_all` only Markdown and image files are kept, and folders that
// hold entries but none of those kinds are left out.
Result<std::vector<TreeNode>> read_tree(const std::string& dir, bool show_all);

// The JSON text of read_tree's answer, written during the walk without making
// the records: an array of {"name", "path", "is_dir", "children"} with
// `children` null for a non-folder, compact, strings escaped as nlohmann's
// dump() escapes them.
Result<std::string> read_tree_json(const std::string& dir, bool show_all);

// Appends the paths of the Markdown files under `dir` to `files`, depth first
// in listing order, skipping the same folders as `read_tree`.
Result<void> collect_markdown_files(const std::string& dir, std::vector<std::string>& files);

// The lines of the Markdown files under `dir` whose lower-case form contains
// the lower-case form of the trimmed `query`, file by file in walk order, at
// most 1000. Files that cannot be read as UTF-8 are passed over.
Result<std::vector<SearchHit>> search_dir(const std::string& dir, const std::string& query);

}  // namespace verdel::core
