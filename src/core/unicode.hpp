#pragma once

#include <string>
#include <string_view>

namespace verdel::core {

bool is_valid_utf8(std::string_view bytes);

// Full Unicode lower-casing (root locale), UTF-8 in and out.
std::string to_lower(std::string_view utf8);

}  // namespace verdel::core
