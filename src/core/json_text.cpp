/*
 * Writes a text as a quoted JSON string, repairing invalid UTF-8 before the escaping, which then
 * works byte by byte.
 */
#include "core/json_text.hpp"

#include <algorithm>

#include "core/unicode.hpp"

namespace verdel::core {

namespace {

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// Copies unescaped runs whole: for a"b the quote at index 1 first flushes "a", then `plain`
// becomes 2 and the final append adds "b".
void append_escaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t plain = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needs_escape(c)) continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    // Pure ASCII is already valid UTF-8, so the full validation runs only when a byte of 0x80 or
    // above occurs.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || is_valid_utf8(text)) {
        append_escaped(out, text);
    } else {
        append_escaped(out, to_valid_utf8(text));
    }
    out += '"';
}

}  // namespace verdel::core
