// Fuzz target: the quick reader of plain JSON against nlohmann's parser.
// Whatever the quick reader accepts nlohmann must read to the same tree;
// a difference is a finding.
#include "engine/core/PlainJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> quick = engine::ReadPlainJson(text, 256);
    if (!quick) {
        return 0;
    }
    nlohmann::json reference;
    try {
        reference = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "accepted what nlohmann refuses: %s\n", e.what());
        std::abort();
    }
    // The dump tells integers from doubles; the unit test checks signed from unsigned.
    if (quick->dump() != reference.dump()) {
        std::fprintf(stderr, "different trees:\n%s\n%s\n", quick->dump().c_str(), reference.dump().c_str());
        std::abort();
    }
    return 0;
}
