#include "core/startup.hpp"

#include "core/unicode.hpp"

namespace verdel::core {

std::optional<std::string> markdown_argument(const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string lower = to_lower(args[i]);
        if (lower.ends_with(".md") || lower.ends_with(".markdown")) return args[i];
    }
    return std::nullopt;
}

}  // namespace verdel::core
