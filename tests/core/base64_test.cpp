/*
 * Pins the exact answers of decode_base64 and encode_base64, down to the error texts and offsets.
 * A small local encoder supplies the expected text, so the two functions are not checked just
 * against each other: the decoder is run on its output, and encode_base64 must match it before the
 * round trip is tried. The refusal tests also fix which complaint wins when an input is wrong in
 * more than one way, so a reordering of the decoder's checks shows up here.
 */
#include "core/base64.hpp"

#include <gtest/gtest.h>

using verdel::core::decode_base64;
using verdel::core::encode_base64;

namespace {

// A plain encoder to check the decoder against.
std::string encode(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes left for this group, 1 to 3. The loop condition rules out 0, and an empty input
        // runs no group at all.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Where char is signed, a byte such as 0xFB would widen to a negative number without
            // the cast and overwrite the bits of its neighbours.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 symbols and the rest is padding. For "f", n is 1 and group is
            // 0x660000: k = 0 gives 25 (Z), k = 1 gives 32 (g), then two "=" follow.
            out += k <= n ? alphabet[group >> (18 - 6 * k) & 63] : '=';
        }
    }
    return out;
}

TEST(DecodeBase64, DecodesTheStandardVectors) {
    EXPECT_EQ(decode_base64("").value(), "");
    EXPECT_EQ(decode_base64("Zg==").value(), "f");
    EXPECT_EQ(decode_base64("Zm8=").value(), "fo");
    EXPECT_EQ(decode_base64("Zm9v").value(), "foo");
    EXPECT_EQ(decode_base64("Zm9vYg==").value(), "foob");
    EXPECT_EQ(decode_base64("Zm9vYmE=").value(), "fooba");
    EXPECT_EQ(decode_base64("Zm9vYmFy").value(), "foobar");
    EXPECT_EQ(decode_base64("+/+/").value(), "\xFB\xFF\xBF");
}

TEST(DecodeBase64, RoundTripsEveryByteValueAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        // The length is passed explicitly because the first byte is NUL, which would end a C
        // string at once.
        const std::string_view part{bytes.data(), length};
        const auto decoded = decode_base64(encode(part));
        ASSERT_TRUE(decoded) << length << ": " << decoded.error();
        ASSERT_EQ(*decoded, part) << length;
    }
}

TEST(DecodeBase64, RequiresThePadding) {
    EXPECT_EQ(decode_base64("Zg").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zm8").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zm9vYg").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zg=").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zm8==").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zm9v=").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("Zm9v==").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("=").error(), "Invalid padding");
    EXPECT_EQ(decode_base64("==").error(), "Invalid padding");
}

TEST(DecodeBase64, RefusesALengthNoDataCanHave) {
    // One symbol carries 6 bits, less than a byte, so a single symbol left over after the groups
    // of four cannot stand for data.
    EXPECT_EQ(decode_base64("Z").error(), "Invalid input length.");
    EXPECT_EQ(decode_base64("Zm9vY").error(), "Invalid input length.");
}

TEST(DecodeBase64, RefusesWhiteSpaceAndForeignSymbols) {
    EXPECT_EQ(decode_base64(" Zg==").error(), "Invalid symbol 32, offset 0.");
    EXPECT_EQ(decode_base64("Zm9v\nYg==").error(), "Invalid symbol 10, offset 4.");
    EXPECT_EQ(decode_base64("Zm9v\r\n").error(), "Invalid symbol 13, offset 4.");
    // The complaint names the "=" at offset 2, not the line feed behind it.
    EXPECT_EQ(decode_base64("Zg==\n").error(), "Invalid symbol 61, offset 2.");
    EXPECT_EQ(decode_base64("Zm9v\t").error(), "Invalid symbol 9, offset 4.");
    // The URL-safe alphabet is another alphabet.
    EXPECT_EQ(decode_base64("-_-_").error(), "Invalid symbol 45, offset 0.");
    EXPECT_EQ(decode_base64("Zm9\xC3\xA9").error(), "Invalid symbol 195, offset 3.");
}

TEST(DecodeBase64, RefusesPaddingAnywhereButTheEnd) {
    EXPECT_EQ(decode_base64("Zg==Zg==").error(), "Invalid symbol 61, offset 2.");
    EXPECT_EQ(decode_base64("Z===").error(), "Invalid symbol 61, offset 1.");
    EXPECT_EQ(decode_base64("Zg===").error(), "Invalid symbol 61, offset 2.");
    EXPECT_EQ(decode_base64("====").error(), "Invalid symbol 61, offset 0.");
}

TEST(DecodeBase64, RefusesALastSymbolWithBitsBeyondTheData) {
    // "Zh==" would also decode to "f" if the spare bits were ignored.
    EXPECT_EQ(decode_base64("Zh==").error(), "Invalid last symbol 104, offset 1.");
    // "9" has the value 61, binary 111101. Its upper four bits finish the second byte; the lower
    // two, 01, are spare and must be zero.
    EXPECT_EQ(decode_base64("Zm9=").error(), "Invalid last symbol 57, offset 2.");
    EXPECT_EQ(decode_base64("Zm9vYh==").error(), "Invalid last symbol 104, offset 5.");
}

TEST(EncodeBase64, WritesTheStandardVectorsAndRoundTripsEveryLength) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [bytes, text] : vectors) EXPECT_EQ(encode_base64(bytes), text);
    std::string bytes;
    // Counts down, so each position holds another value than in the decoding test.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(255 - i);
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string_view part{bytes.data(), length};
        ASSERT_EQ(encode_base64(part), encode(part)) << length;
        ASSERT_EQ(decode_base64(encode_base64(part)).value(), part) << length;
    }
}

}  // namespace
