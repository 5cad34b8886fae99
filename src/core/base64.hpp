#pragma once

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace verdel::core {

// Decodes standard Base64 (RFC 4648 alphabet with "+" and "/") strictly:
// "=" padding is required, white space and any other character are refused,
// and the last symbol must not carry bits beyond the data.
Result<std::string> decode_base64(std::string_view text);

// Standard Base64 with "=" padding, no line breaks.
std::string encode_base64(std::string_view bytes);

}  // namespace verdel::core
