#pragma once
// Records in the preference store: one Base64 text per key of the record's
// binary form followed by its seal (engine/records/RecordSeal.h); texts
// written before the seal existed load as they are. A stored text that cannot
// be read is never lost: it is moved to "<key>.damaged.<unix seconds>", an
// error line names that key, and the default is used.
#include "engine/records/BinaryRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

struct SaveExtension {
    template <class T> static void Save(const T& value, std::string_view key) {
        SaveBytes(engine::EncodeRecord(value), key);
    }

    template <class T> static T Load(std::string_view key, T defaultValue) {
        std::optional<T> loaded;
        LoadBytes(key, [&loaded](std::string_view bytes) { loaded = engine::DecodeRecord<T>(bytes); });
        return loaded ? std::move(*loaded) : std::move(defaultValue);
    }

    // The untyped core, for records whose class the caller only knows through a codec.
    static void SaveBytes(std::string_view bytes, std::string_view key);
    // Calls decode with the stored bytes; false when there is no readable
    // record (no key, or a damaged one, which decode signals with engine::RecordError).
    static bool LoadBytes(std::string_view key, const std::function<void(std::string_view bytes)>& decode);
    // Copies the text now under `key` to "<key>.repaired.<unix seconds>", before
    // a record repaired on load replaces it.
    static void KeepRepaired(std::string_view key);
    // Stores `text` under "<key>.<what>.<unix seconds>", with a number added when
    // that key already holds another text, and returns the key used: every copy kept
    // aside survives, however many are made in one second.
    static std::string KeepAside(std::string_view key, std::string_view what, const std::string& text);
};

} // namespace Corvel
