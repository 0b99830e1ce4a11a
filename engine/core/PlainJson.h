#pragma once
// A quick reader for the plain JSON our content files are written in: ASCII
// text, the short escapes, numbers a double holds. It gives exactly the tree
// nlohmann's parser gives (the same value kinds: negative integers signed,
// others unsigned, the rest doubles; the last of repeated keys) or declines,
// and then the caller parses with nlohmann, whose result and error messages
// stay the reference. It declines anything else: bytes past ASCII, \u
// escapes, numbers out of range, nesting past `maxDepth`, any fault.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

std::optional<nlohmann::json> ReadPlainJson(std::string_view text, int maxDepth);

} // namespace engine
