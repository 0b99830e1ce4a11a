/*
 * Converts bytes to Base64 text and back. Encoding cuts each three bytes into four 6-bit alphabet
 * indices and pads a shorter tail with '='. Both decoding functions share one strict decoder that
 * reports failure as a reason string; one turns that into an empty optional, the other into an
 * exception. Empty input is valid in both directions and gives an empty string.
 */
#include "engine/records/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t invalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = invalid;
    }
    for (int i = 0; i < 64; ++i) {
        // Inverts the alphabet at compile time; entries not set here stay invalid, so one lookup
        // both translates and validates a character.
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}
constexpr std::array<int8_t, 256> decodeTable = MakeDecodeTable();

// Empty string on success, otherwise the reason.
std::string Decode(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0) {
        return "length " + std::to_string(text.size()) + " is not a multiple of 4";
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // At most two '=' count as padding; in "A===" the one at position 1 is left among the data
        // and rejected by the loop.
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    const size_t dataChars = text.size() - padding;
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bits = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        // Unsigned, because a plain char may be negative and would index outside the table.
        const auto c = static_cast<unsigned char>(text[i]);
        const int8_t value = decodeTable[c];
        if (value == invalid) {
            if (c == '=') {
                return "padding '=' before the end at position " + std::to_string(i);
            }
            return "bad character (code " + std::to_string(c) + ") at position " + std::to_string(i);
        }
        // Each character adds 6 bits, and a byte leaves once 8 are pending. For "TQ==", 19 and 16
        // make 1232 with 12 bits; shifting right by 4 gives 77, 'M', and the last 4 bits are
        // dropped as filler.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    return {};
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t triple = (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out.push_back(alphabet[(triple >> 18) & 63]);
        out.push_back(alphabet[(triple >> 12) & 63]);
        out.push_back(alphabet[(triple >> 6) & 63]);
        out.push_back(alphabet[triple & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" gives indices 19 and 16, so "TQ==", while "Ma"
        // fills a third character and gives "TWE=".
        uint32_t triple = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            triple |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out.push_back(alphabet[(triple >> 18) & 63]);
        out.push_back(alphabet[(triple >> 12) & 63]);
        out.push_back(rest == 2 ? alphabet[(triple >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> TryDecodeBase64(std::string_view text) {
    std::string out;
    if (!Decode(text, out).empty()) {
        return std::nullopt;
    }
    return out;
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    const std::string reason = Decode(text, out);
    if (!reason.empty()) {
        throw RecordError("bad Base64 text: " + reason);
    }
    return out;
}

} // namespace engine
