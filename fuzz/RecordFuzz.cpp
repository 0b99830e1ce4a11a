// Fuzz target: the saved progress as the game loads it from the preference
// store: Base64 text, the record's seal, the binary record, then the range
// repair against the shipped content's bounds. Each input is tried as the
// stored text itself, as the record's bytes behind a valid seal (so mutations
// reach the decoder) and as bytes without a seal (records written before the
// seal). A RecordError is the loader doing its job; anything else is a
// finding, and so is a loaded record that the game would write back in a form
// that reads differently or needs repairing again.
#include "engine/core/Content.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/records/Base64.h"
#include "engine/records/RecordError.h"
#include "engine/records/RecordSeal.h"
#include "framework/GameTypes.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::vector<std::string> Repair(engine::Object& record) {
    const Corvel::GameTypeBinding& types = Corvel::GameTypes();
    return types.repairPlayerData ? types.repairPlayerData(record) : std::vector<std::string>{};
}

void LoadStoredBytes(std::string_view stored) {
    const Corvel::GameTypeBinding& types = Corvel::GameTypes();
    std::unique_ptr<engine::Object> record;
    try {
        record = types.decodePlayerData(engine::UnsealRecord(stored));
    } catch (const engine::RecordError&) {
        return;
    }
    Repair(*record);
    // What the game writes back after the repair.
    const std::string written = types.encodePlayerData(*record);
    const std::unique_ptr<engine::Object> again = types.decodePlayerData(written);
    if (!Repair(*again).empty() || types.encodePlayerData(*again) != written) {
        std::abort();
    }
}

void LoadStoredText(std::string_view text) {
    std::string stored;
    try {
        stored = engine::DecodeBase64(text);
    } catch (const engine::RecordError&) {
        return;
    }
    LoadStoredBytes(stored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    // The repair bounds come from the content of the running world: the shipped one.
    static engine::World* const world = new engine::World();
    world->content().LoadAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    LoadStoredText(input);
    LoadStoredBytes(engine::SealRecord(input));
    LoadStoredBytes(input);
    return 0;
}
