#pragma once
// Binary records: cereal binary archives with class versions, optionally
// wrapped in Base64 text (the form kept in the preference store).
//
// A record type gives cereal a versioned serialize function, and grows by
// adding fields behind a version check, so records written before a field
// existed still load with that field's default:
//
//     struct SaveData {
//         int coins = 0;
//         std::string name = "mill";   // added in version 2
//         template <class Archive> void serialize(Archive& ar, std::uint32_t version) {
//             ar(coins);
//             if (version >= 2) ar(name);
//         }
//     };
//     CEREAL_CLASS_VERSION(SaveData, 2);
//
// Decoding never trusts its input: truncated, garbage or foreign bytes throw
// RecordError (see RecordArchive.h) and never read out of bounds.
#include "engine/records/Base64.h"
#include "engine/records/RecordArchive.h"
#include "engine/records/RecordError.h"

#include <cereal/archives/binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/unordered_map.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/vector.hpp>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

template <class T> std::string EncodeRecord(const T& value) {
    std::ostringstream out(std::ios::binary);
    {
        cereal::BinaryOutputArchive archive(out);
        archive(value);
    }
    return std::move(out).str();
}

// Fills `value` from `bytes`; on failure throws RecordError and `value` may be
// partly overwritten (decode into a fresh object when that matters).
template <class T> void DecodeRecordInto(std::string_view bytes, T& value) {
    try {
        RecordInputArchive archive(bytes);
        archive(value);
        if (archive.Remaining() != 0) {
            throw RecordError("record is damaged: " + std::to_string(archive.Remaining()) +
                              " bytes left over after the record (" + std::to_string(bytes.size()) +
                              " bytes)");
        }
    } catch (const RecordError&) {
        throw;
    } catch (const cereal::Exception& error) {
        throw RecordError(error.what());
    } catch (const std::exception& error) {
        throw RecordError(std::string("record cannot be decoded: ") + error.what());
    }
}

template <class T> T DecodeRecord(std::string_view bytes) {
    T value{};
    DecodeRecordInto(bytes, value);
    return value;
}

template <class T> std::optional<T> TryDecodeRecord(std::string_view bytes) {
    try {
        return DecodeRecord<T>(bytes);
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

template <class T> std::string ToBase64Record(const T& value) {
    return EncodeBase64(EncodeRecord(value));
}

template <class T> T FromBase64Record(std::string_view text) {
    return DecodeRecord<T>(DecodeBase64(text));
}

template <class T> std::optional<T> TryFromBase64Record(std::string_view text) {
    std::optional<std::string> bytes = TryDecodeBase64(text);
    if (!bytes) {
        return std::nullopt;
    }
    return TryDecodeRecord<T>(*bytes);
}

} // namespace engine
