#include "core/unicode.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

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

}  // namespace verdel::core
