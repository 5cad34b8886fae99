#pragma once

#include <expected>
#include <string>

namespace verdel::core {

// Every host operation answers a value or exactly one error text; the text
// travels to the page unchanged.
template <class T>
using Result = std::expected<T, std::string>;

using Error = std::unexpected<std::string>;

// "<system message> (os error N)" for an errno value.
std::string os_error_text(int code);

inline Error os_error(int code) { return Error{os_error_text(code)}; }

}  // namespace verdel::core
