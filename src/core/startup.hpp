#pragma once

#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace verdel::core {

// The first argument after the program path whose lower-cased form ends in
// ".md" or ".markdown", unchanged.
std::optional<std::string> markdown_argument(const std::vector<std::string>& args);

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
