#include "framework/SaveExtension.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

#include <ctime>

namespace Corvel {

namespace {
void KeepDamaged(engine::PreferenceStore& store, std::string_view key, const std::string& text,
                 const std::string& reason) {
    const std::string base =
        std::string(key) + ".damaged." + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string kept = base;
    for (int n = 2; store.HasKey(kept) && store.GetString(kept) != text; ++n) {
        kept = base + "-" + std::to_string(n);
    }
    store.SetString(kept, text);
    engine::Log::Error("The saved record under \"" + std::string(key) + "\" cannot be read (" + reason +
                       "); it is kept under \"" + kept + "\" and a fresh record is used");
}
} // namespace

void SaveExtension::SaveBytes(std::string_view bytes, std::string_view key) {
    engine::PreferenceStore::Current().SetString(key, engine::EncodeBase64(bytes));
}

bool SaveExtension::LoadBytes(std::string_view key,
                              const std::function<void(std::string_view bytes)>& decode) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key)) {
        return false;
    }
    const std::string text = store.GetString(key);
    try {
        decode(engine::DecodeBase64(text));
        return true;
    } catch (const engine::RecordError& error) {
        KeepDamaged(store, key, text, error.what());
        return false;
    }
}

} // namespace Corvel
