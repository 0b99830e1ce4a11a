#pragma once
// A stored record's bytes followed by a seal: four marker bytes and the
// CRC-32 of the record (little-endian). The seal tells a record that was
// changed on the way (a flipped bit, a cut) from one that reads as another
// valid record. Records written before the seal existed have none and are
// read as they are.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// CRC-32 (the polynomial of zlib and PNG).
std::uint32_t Crc32(std::string_view bytes);

std::string SealRecord(std::string_view bytes);

// The record without its seal. A record with no seal comes back whole; a seal
// that does not match throws RecordError.
std::string UnsealRecord(std::string_view stored);

// Whether the stored bytes end in a seal (matching or not).
bool HasRecordSeal(std::string_view stored);

} // namespace engine
