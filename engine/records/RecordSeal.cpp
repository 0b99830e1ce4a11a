/*
 * Appends an eight-byte trailer to a record and later checks it and strips it off. Sealing and
 * unsealing both compute the checksum over the record bytes alone, without the marker, so the two
 * must change together.
 */
#include "engine/records/RecordSeal.h"

#include "engine/records/RecordError.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

// Not a byte sequence a record ends with: no count, bool or small number.
constexpr std::array<unsigned char, 4> Marker = {0xC5, 'M', 'S', 0x1A};
// Four marker bytes plus four CRC bytes make 8, so a sealed empty record is exactly 8 bytes long.
constexpr std::size_t SealSize = Marker.size() + 4;

// Entry n is the CRC step for one byte worked out in advance, low bit first, which is why Crc32
// also shifts right.
std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

std::string Hex(std::uint32_t value) {
    // Eight hex digits and the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    // The final inversion undoes the starting value for empty input, so its CRC is 0.
    return crc ^ 0xFFFFFFFFu;
}

std::string SealRecord(std::string_view bytes) {
    std::string sealed(bytes);
    sealed.append(reinterpret_cast<const char*>(Marker.data()), Marker.size());
    const std::uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 0x12345678 is stored as 78 56 34 12.
        sealed.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    }
    return sealed;
}

bool HasRecordSeal(std::string_view stored) {
    // Keeps the subtraction below from wrapping around on short input.
    if (stored.size() < SealSize) {
        return false;
    }
    const std::string_view marker = stored.substr(stored.size() - SealSize, Marker.size());
    return marker == std::string_view(reinterpret_cast<const char*>(Marker.data()), Marker.size());
}

std::string UnsealRecord(std::string_view stored) {
    if (!HasRecordSeal(stored)) {
        return std::string(stored);
    }
    const std::string_view record = stored.substr(0, stored.size() - SealSize);
    std::uint32_t expected = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the unsigned char cast a byte such as 0x80 could sign-extend and set all higher
        // bits.
        expected |= static_cast<std::uint32_t>(static_cast<unsigned char>(stored[stored.size() - 4 + i]))
                    << (8 * i);
    }
    const std::uint32_t actual = Crc32(record);
    if (actual != expected) {
        throw RecordError("record is damaged: its checksum is " + Hex(actual) + ", the stored one " +
                          Hex(expected));
    }
    return std::string(record);
}

} // namespace engine
