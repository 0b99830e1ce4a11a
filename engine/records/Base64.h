#pragma once
// Standard Base64 (RFC 4648 alphabet "A-Za-z0-9+/", '=' padding, no line breaks).
#include "engine/records/RecordError.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string EncodeBase64(std::string_view bytes);

// Strict decoding: the length must be a multiple of 4, only alphabet
// characters, '=' only as the last one or two characters. Whitespace is not
// accepted. TryDecodeBase64 returns nothing on bad input; DecodeBase64 throws
// RecordError naming the reason and position.
std::optional<std::string> TryDecodeBase64(std::string_view text);
std::string DecodeBase64(std::string_view text);

} // namespace engine
