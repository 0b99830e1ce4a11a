#include "framework/SaveExtension.h"

#include "engine/core/Log.h"
#include "engine/records/RecordSeal.h"
#include "engine/storage/PreferenceStore.h"

#include <ctime>

namespace Corvel {

std::string SaveExtension::KeepAside(std::string_view key, std::string_view what, const std::string& text) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    const std::string base = std::string(key) + "." + std::string(what) + "." +
                             std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string kept = base;
    for (int n = 2; store.HasKey(kept) && store.GetString(kept) != text; ++n) {
        kept = base + "-" + std::to_string(n);
    }
    store.SetString(kept, text);
    return kept;
}

void SaveExtension::SaveBytes(std::string_view bytes, std::string_view key) {
    engine::PreferenceStore::Current().SetString(key, engine::EncodeBase64(engine::SealRecord(bytes)));
}

void SaveExtension::KeepRepaired(std::string_view key) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key)) {
        return;
    }
    const std::string kept = KeepAside(key, "repaired", store.GetString(key));
    engine::Log::Warning("The saved record under \"" + std::string(key) +
                         "\" as it was before its repair is kept under \"" + kept + "\"");
}

bool SaveExtension::LoadBytes(std::string_view key,
                              const std::function<void(std::string_view bytes)>& decode) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key)) {
        return false;
    }
    const std::string text = store.GetString(key);
    try {
        const std::string stored = engine::DecodeBase64(text);
        decode(engine::UnsealRecord(stored));
        return true;
    } catch (const engine::RecordError& error) {
        // Once kept aside, the damaged text leaves its key, so the next start
        // does not keep it again; the fresh record is written at the first save.
        const std::string kept = KeepAside(key, "damaged", text);
        store.DeleteKey(key);
        engine::Log::Error("The saved record under \"" + std::string(key) + "\" cannot be read (" +
                           error.what() + "); it is kept under \"" + kept + "\" and a fresh record is used");
        return false;
    }
}

} // namespace Corvel
