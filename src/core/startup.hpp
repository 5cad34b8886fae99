#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verdel::core {

// The first argument after the program path whose lower-cased form ends in
// ".md" or ".markdown", unchanged.
std::optional<std::string> markdown_argument(const std::vector<std::string>& args);

// `path` made absolute against `cwd`, the folder the launching process ran
// in, with "." components and repeated separators left out; nothing when it
// is relative and `cwd` is not a full path. A path with ".." takes the real
// path of its folder when that folder exists, and keeps the ".." otherwise.
std::optional<std::string> absolute_path(std::string_view path, std::string_view cwd);

// The Markdown argument of a launch from `cwd`, as a full path.
std::optional<std::string> markdown_path(const std::vector<std::string>& args, std::string_view cwd);

// The Markdown path from the command line, handed out once.
class PendingOpen {
  public:
    explicit PendingOpen(std::optional<std::string> path) : path_(std::move(path)) {}

    std::optional<std::string> take() {
        std::lock_guard lock{mutex_};
        return std::exchange(path_, std::nullopt);
    }

  private:
    std::mutex mutex_;
    std::optional<std::string> path_;
};

}  // namespace verdel::core
