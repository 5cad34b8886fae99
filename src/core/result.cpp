/*
 * Combines the system's message for an errno value with its number.
 */
#include "core/result.hpp"

#include <cstring>

namespace verdel::core {

std::string os_error_text(int code) {
    return std::string{std::strerror(code)} + " (os error " + std::to_string(code) + ")";
}

}  // namespace verdel::core
