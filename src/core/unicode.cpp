#include "core/unicode.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace verdel::core {

bool is_valid_utf8(std::string_view bytes) {
    // A pre-flight conversion walks the whole input and reports the first
    // ill-formed sequence without allocating.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING ||
           U_SUCCESS(status);
}

std::string to_lower(std::string_view utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece{utf8.data(), static_cast<int32_t>(utf8.size())})
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

void to_lower_into(std::string_view utf8, std::string& out) {
    out.clear();
    icu::StringByteSink<std::string> sink{&out};
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece{utf8.data(), static_cast<int32_t>(utf8.size())}, sink,
                              nullptr, status);
}

std::string to_valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string{bytes};
    std::string out;
    out.reserve(bytes.size() + 8);
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto n = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);  // an ill-formed sequence is consumed as its maximal subpart
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(bytes.data() + start, static_cast<std::size_t>(i - start));
        }
    }
    return out;
}

namespace {

// The code point of the well-formed sequence that fills `bytes` exactly, or -1.
UChar32 single_code_point(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto n = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    return i == n ? c : -1;
}

bool is_white_space(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

}  // namespace

std::string_view trim_white_space(std::string_view utf8) {
    // White space ends at the first character that is not white space; only
    // the characters at the two ends are decoded.
    while (!utf8.empty()) {
        const auto lead = static_cast<uint8_t>(utf8.front());
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > utf8.size() || !is_white_space(single_code_point(utf8.substr(0, length)))) break;
        utf8.remove_prefix(length);
    }
    while (!utf8.empty()) {
        std::size_t start = utf8.size() - 1;
        while (start > 0 && utf8.size() - start < 4 && (static_cast<uint8_t>(utf8[start]) & 0xC0) == 0x80) {
            --start;
        }
        if (!is_white_space(single_code_point(utf8.substr(start)))) break;
        utf8.remove_suffix(utf8.size() - start);
    }
    return utf8;
}

bool has_plain_lower_sources(char32_t c) {
    if (c < 0x80) return c != U'i' && c != U'k';
    // A character without case is nobody's lower-case form, except the
    // combining dot above that U+0130 lower-cases to after its "i".
    return c != U'\u0307' && !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED);
}

namespace {

// The code unit of "\uXXXX" at `at`, or -1.
long escaped_unit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool is_high_surrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string json_with_paired_surrogates(std::string_view json_text) {
    // Most requests hold no escaped surrogate at all, documents included.
    if (json_text.find("\\ud") == std::string_view::npos &&
        json_text.find("\\uD") == std::string_view::npos && is_valid_utf8(json_text)) {
        return std::string{json_text};
    }
    const std::string valid = to_valid_utf8(json_text);
    std::string out;
    out.reserve(valid.size());
    const std::string_view text{valid};
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const long unit = escaped_unit(text, i);
        if (unit < 0) {
            // Any other escape, "\\" included, is copied whole so that its
            // second character is never read as the start of one.
            out.append(text.substr(i, 2));
            i += 2;
        } else if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(text, i + 6))) {
            out.append(text.substr(i, 12));
            i += 12;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            out += "\\ufffd";
            i += 6;
        } else {
            out.append(text.substr(i, 6));
            i += 6;
        }
    }
    return out;
}

}  // namespace verdel::core
