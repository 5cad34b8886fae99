#pragma once

#include <string>
#include <string_view>

namespace verdel::core {

bool is_valid_utf8(std::string_view bytes);

// Full Unicode lower-casing (root locale), UTF-8 in and out.
std::string to_lower(std::string_view utf8);

// Full Unicode lower-casing (root locale) into `out`, which is cleared first;
// its storage is reused, so a caller lower-casing many texts allocates once.
void to_lower_into(std::string_view utf8, std::string& out);

// The text with each ill-formed UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// JSON text as a page's engine writes it, made readable by a strict reader:
// ill-formed UTF-8 and escaped surrogates without their partner ("\ud800"
// alone, which a page string may hold) become U+FFFD.
std::string json_with_paired_surrogates(std::string_view json_text);

// The text without the characters of the Unicode White_Space property at
// either end.
std::string_view trim_white_space(std::string_view utf8);

// True when the only characters whose full lower-case form contains `c` are
// `c` itself and, for an ASCII letter, its ASCII capital. Lower-case text made
// of such characters is found in a text by comparing bytes, ASCII letters
// without regard to case. Among ASCII characters only "i" (from U+0130) and
// "k" (from the Kelvin sign) fail the test.
bool has_plain_lower_sources(char32_t c);

}  // namespace verdel::core
