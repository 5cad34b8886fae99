#pragma once

#include <string>
#include <string_view>

namespace verdel::core {

// Appends `text` as a JSON string, quoted and escaped exactly as nlohmann's
// dump() writes it by default: '"', '\' and the control characters escaped
// (the short forms \b \t \n \f \r, else \u00xx), everything else as it is.
// Bytes that are not UTF-8 become U+FFFD, so the result is always valid JSON.
void append_json_string(std::string& out, std::string_view text);

}  // namespace verdel::core
