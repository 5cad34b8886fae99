/*
 * Converts between bytes and Base64 text, where four symbols of six bits stand for three bytes.
 * Decoding checks the symbols, the length and the padding before it builds any byte, so the later
 * table lookups need no check. Both directions share one alphabet string, from which the decoding
 * table is derived at compile time.
 */
#include "core/base64.hpp"

#include <array>
#include <cstdint>

namespace verdel::core {

namespace {

constexpr std::int8_t invalid = -1;

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: "A" gives 0 and "/" gives 63, while every byte outside it, "=" included,
// stays invalid.
constexpr std::array<std::int8_t, 256> make_values() {
    std::array<std::int8_t, 256> values{};
    values.fill(invalid);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}

constexpr auto values = make_values();

// The cast keeps bytes above 0x7F from becoming a negative index where char is signed.
std::int8_t value_of(char c) { return values[static_cast<unsigned char>(c)]; }

Error invalid_symbol(char c, std::size_t offset, const char* what = "symbol") {
    return Error{std::string{"Invalid "} + what + " " + std::to_string(static_cast<unsigned char>(c)) +
                 ", offset " + std::to_string(offset) + "."};
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
    // Symbols first, then at most two "=" that end the text.
    std::size_t symbols = text.size();
    while (symbols > 0 && text.size() - symbols < 2 && text[symbols - 1] == '=') --symbols;
    // An "=" that was not stripped as padding counts as a symbol here, so "A=BC" is refused at
    // offset 1.
    for (std::size_t i = 0; i < symbols; ++i) {
        if (value_of(text[i]) == invalid) return invalid_symbol(text[i], i);
    }
    // A single left-over symbol holds six bits, less than a byte, so no padding could complete it.
    if (symbols % 4 == 1) return Error{"Invalid input length."};
    const std::size_t padding = text.size() - symbols;
    if ((symbols + padding) % 4 != 0) return Error{"Invalid padding"};

    std::string bytes;
    bytes.reserve(symbols / 4 * 3 + 2);
    std::size_t i = 0;
    for (; i + 4 <= symbols; i += 4) {
        const std::uint32_t group = static_cast<std::uint32_t>(value_of(text[i])) << 18 |
                                    static_cast<std::uint32_t>(value_of(text[i + 1])) << 12 |
                                    static_cast<std::uint32_t>(value_of(text[i + 2])) << 6 |
                                    static_cast<std::uint32_t>(value_of(text[i + 3]));
        bytes += static_cast<char>(group >> 16);
        bytes += static_cast<char>(group >> 8 & 0xFF);
        bytes += static_cast<char>(group & 0xFF);
    }
    const std::size_t rest = symbols - i;  // 0, 2 or 3 symbols before the padding
    if (rest == 0) return bytes;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < rest; ++k) {
        group = group << 6 | static_cast<std::uint32_t>(value_of(text[i + k]));
    }
    // Two symbols carry one byte and four spare bits, three carry two bytes
    // and two spare bits; the spare bits must be zero.
    const unsigned spare = rest == 2 ? 4 : 2;
    // "TQ==" gives 19 << 6 | 16 = 1232, whose low four bits are zero, and 1232 >> 4 is 77, "M".
    // "TR==" leaves a spare bit set and is refused, so each byte string has one accepted spelling.
    if ((group & ((1u << spare) - 1)) != 0) {
        return invalid_symbol(text[symbols - 1], symbols - 1, "last symbol");
    }
    group >>= spare;
    if (rest == 3) bytes += static_cast<char>(group >> 8);
    bytes += static_cast<char>(group & 0xFF);
    return bytes;
}

std::string encode_base64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    const auto byte = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        // The shifts 18, 12, 6 and 0 take the symbols from the highest bits down.
        for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[group >> shift & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return text;
    // Missing bytes count as zero, which leaves the spare bits zero as decode_base64 demands.
    const std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    text += alphabet[group >> 18 & 63];
    text += alphabet[group >> 12 & 63];
    text += rest == 2 ? alphabet[group >> 6 & 63] : '=';
    text += '=';
    return text;
}

}  // namespace verdel::core
