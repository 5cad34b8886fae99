/*
 * Finds the Markdown file named on the command line and makes its path absolute, so that it no
 * longer depends on the launching folder.
 */
#include "core/startup.hpp"

#include <cstdlib>

#include "core/unicode.hpp"

namespace verdel::core {

std::optional<std::string> markdown_argument(const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string lower = to_lower(args[i]);
        if (lower.ends_with(".md") || lower.ends_with(".markdown")) return args[i];
    }
    return std::nullopt;
}

std::optional<std::string> absolute_path(std::string_view path, std::string_view cwd) {
    if (path.empty()) return std::nullopt;
    std::string joined;
    if (path.starts_with('/')) {
        joined = path;
    } else {
        if (!cwd.starts_with('/')) return std::nullopt;
        joined = std::string{cwd} + "/" + std::string{path};
    }
    std::string result;
    std::size_t at = 0;
    // Rebuilds the path from its parts, dropping empty ones and ".": "docs//./x.md" from "/home"
    // becomes "/home/docs/x.md".
    while (at < joined.size()) {
        const std::size_t slash = joined.find('/', at);
        const std::size_t end = slash == std::string::npos ? joined.size() : slash;
        const std::string_view part = std::string_view{joined}.substr(at, end - at);
        if (!part.empty() && part != ".") {
            result += '/';
            result += part;
        }
        at = end + 1;
    }
    // A path such as "/" or "/." leaves no parts and means the root.
    if (result.empty()) return "/";
    // ".." goes up from where a link leads, not from the text before it:
    // the folder is asked for its real path, the name kept as typed.
    const std::size_t last = result.rfind('/');
    if (result.find("/../") != std::string::npos || result.ends_with("/..")) {
        // If /l links to /d/e, "/l/../x.md" resolves its folder to /d and gives "/d/x.md". For a
        // `last` of 0 the folder is "/", not an empty text. realpath allocates its answer, hence
        // the free.
        if (char* real = ::realpath(result.substr(0, last == 0 ? 1 : last).c_str(), nullptr)) {
            std::string folder{real};
            std::free(real);
            const std::string name = result.substr(last + 1);
            // A final ".." is no file name to append, so such a path falls through unchanged.
            if (name != "..") return folder == "/" ? "/" + name : folder + "/" + name;
        }
    }
    return result;
}

std::optional<std::string> markdown_path(const std::vector<std::string>& args, std::string_view cwd) {
    const auto argument = markdown_argument(args);
    return argument ? absolute_path(*argument, cwd) : std::nullopt;
}

}  // namespace verdel::core
