/*
 * Exercises the Unicode text helpers with GoogleTest: trimming, lower-casing, repair of ill-formed
 * UTF-8, and repair of lone surrogate escapes in JSON text. Most tests compare a literal input
 * with the exact bytes expected back. One instead walks the whole code point range, encoding each
 * value to UTF-8, lower-casing it and checking every changed result against the predicate
 * has_plain_lower_sources. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "core/unicode.hpp"

using namespace verdel::core;

namespace {

// Encodes one code point as UTF-8. The macro does no bounds check, so the buffer starts at four
// bytes, the longest form, and is then cut to the length written: U+00A0 leaves two bytes. Callers
// must pass a valid non-surrogate code point.
std::string utf8(char32_t c) {
    std::string out(4, '\0');
    int32_t length = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(out.data()), length, static_cast<UChar32>(c));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

TEST(TrimWhiteSpace, RemovesEveryWhiteSpaceCharacterAtBothEnds) {
    const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,  0x1680,
                              0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const char32_t c : white) {
        const std::string s = utf8(c);
        EXPECT_EQ(trim_white_space(s + "a b" + s + s), "a b") << std::hex << static_cast<unsigned>(c);
    }
}

TEST(TrimWhiteSpace, KeepsOtherCharacters) {
    // Zero-width space, byte-order mark and the Mongolian vowel separator are
    // not White_Space.
    EXPECT_EQ(trim_white_space("\u200B x \u200B"), "\u200B x \u200B");
    EXPECT_EQ(trim_white_space("\uFEFFplan "), "\uFEFFplan");
    EXPECT_EQ(trim_white_space("\u180E"), "\u180E");
    EXPECT_EQ(trim_white_space(" 日本 "), "日本");
    EXPECT_EQ(trim_white_space(""), "");
    EXPECT_EQ(trim_white_space(" \u3000 "), "");
}

TEST(TrimWhiteSpace, StopsAtBytesThatAreNotUtf8) {
    EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
    // E3 80 is the start of U+3000 (E3 80 80), so a truncated white space character must survive.
    EXPECT_EQ(trim_white_space("\xE3\x80 "), "\xE3\x80");
    EXPECT_EQ(trim_white_space(" \x80"), "\x80");
}

TEST(ToLowerInto, MatchesToLowerAndReusesTheBuffer) {
    // Declared outside the loop so that each call meets the previous result; the empty text must
    // therefore clear it.
    std::string out = "old contents";
    for (const char* text : {"ABC", "ΟΔΟΣ Σ", "İstanbul", "\u212A", "", "Straße", "日本"}) {
        to_lower_into(text, out);
        EXPECT_EQ(out, to_lower(text)) << text;
    }
}

TEST(ToValidUtf8, ReplacesEachIllFormedSequence) {
    EXPECT_EQ(to_valid_utf8("plain ascii"), "plain ascii");
    EXPECT_EQ(to_valid_utf8("日本"), "日本");
    // The literal is split because a hex escape would otherwise take the "b" as another digit.
    EXPECT_EQ(to_valid_utf8("a\xFF"
                            "b"),
              "a\uFFFD"
              "b");
    // A truncated but so far valid prefix becomes one replacement. In the next case A0 cannot
    // follow ED, so each of the three bytes is replaced separately.
    EXPECT_EQ(to_valid_utf8("\xE6\x97"), "\uFFFD");
    EXPECT_EQ(to_valid_utf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
}

// The search relies on this to match most queries by bytes alone: check the
// claim against the lower-case mapping of every code point.
TEST(HasPlainLowerSources, HoldsForEveryLowerCaseFormInUnicode) {
    std::size_t checked = 0;
    std::vector<char32_t> ascii_from_elsewhere;
    for (char32_t source = 0; source < 0x110000; ++source) {
        if (source >= 0xD800 && source <= 0xDFFF) continue;
        const std::string lower = to_lower(utf8(source));
        const auto* s = reinterpret_cast<const uint8_t*>(lower.data());
        const auto n = static_cast<int32_t>(lower.size());
        // One source can lower-case to several code points: U+0130 gives "i" and U+0307, and both
        // are checked.
        for (int32_t i = 0; i < n;) {
            UChar32 c;
            U8_NEXT(s, i, n, c);
            const auto target = static_cast<char32_t>(c);
            // A to Z are exempt, so "a" may count as plain although "A" maps to it.
            const bool ascii_capital = source >= U'A' && source <= U'Z' && target == source + 32;
            if (target == source || ascii_capital) continue;
            if (target < 0x80 && source >= 0x80) ascii_from_elsewhere.push_back(source);
            ++checked;
            ASSERT_FALSE(has_plain_lower_sources(target))
                << std::hex << "U+" << static_cast<unsigned>(source) << " lower-cases to U+"
                << static_cast<unsigned>(target);
        }
    }
    // Guards against a vacuous pass, should to_lower change almost nothing.
    EXPECT_GT(checked, 1000u);
    // The search looks for these two in texts when a query holds "i" or "k".
    EXPECT_EQ(ascii_from_elsewhere, (std::vector<char32_t>{0x0130, 0x212A}));
    // Final sigma only arises in context.
    EXPECT_FALSE(has_plain_lower_sources(U'ς'));
    EXPECT_EQ(to_lower("ΑΣ"), "ας");
}

TEST(HasPlainLowerSources, NamesTheCommonCases) {
    EXPECT_TRUE(has_plain_lower_sources(U'a'));
    EXPECT_TRUE(has_plain_lower_sources(U'-'));
    EXPECT_TRUE(has_plain_lower_sources(U'日'));
    EXPECT_TRUE(has_plain_lower_sources(U'ー'));
    // "i" and "k" fail because U+0130 and U+212A also lower-case to them.
    EXPECT_FALSE(has_plain_lower_sources(U'i'));
    EXPECT_FALSE(has_plain_lower_sources(U'k'));
    EXPECT_FALSE(has_plain_lower_sources(U'é'));
    EXPECT_FALSE(has_plain_lower_sources(U'\u0307'));
}

}  // namespace

TEST(JsonWithPairedSurrogates, LoneSurrogatesBecomeReplacementCharactersAndTheRestStays) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"a":"x\ud800y"})", R"({"a":"x\ufffdy"})"},
        {R"({"a":"\udc00"})", R"({"a":"\ufffd"})"},
        {R"({"a":"\ud83d\ude00 \uD83D\uDE00"})", R"({"a":"\ud83d\ude00 \uD83D\uDE00"})"},
        {R"({"a":"\ud83d\u0041"})", R"({"a":"\ufffd\u0041"})"},
        {R"({"a":"\ude00\ud83d"})", R"({"a":"\ufffd\ufffd"})"},
        {R"({"a":"\\ud800 \\\ud800"})", R"({"a":"\\ud800 \\\ufffd"})"},
        {R"({"a":"\"\n\u00e9"})", R"({"a":"\"\n\u00e9"})"},
        {"{\"a\":\"caf\xE9\"}", "{\"a\":\"caf\xEF\xBF\xBD\"}"},
        {R"({"a":"\ud800)", R"({"a":"\ufffd)"},
    };
    for (const auto& [in, expected] : cases) {
        const std::string out = json_with_paired_surrogates(in);
        EXPECT_EQ(out, expected) << in;
        // The truncated case has no closing brace and cannot parse, so only its text is compared.
        if (in.back() == '}') {
            EXPECT_FALSE(nlohmann::json::parse(out, nullptr, false).is_discarded()) << out;
        }
    }
}
