/*
 * Checks that records survive being written to bytes or Base64 text and read back, and that
 * damaged bytes end in RecordError. The sample types describe their fields in a serialize template
 * used for both directions, and their registered class version is stored ahead of the fields. That
 * version lets a newer type read older data. The later tests cut, extend, forge and randomise the
 * bytes to show that sizes and bools are checked while reading.
 */
#include "engine/records/BinaryRecord.h"
#include "engine/records/GlmRecords.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace test_records {

enum class EKind : int { Wood, Stone, Money };

// The first shipped form of a record ...
struct ProgressV1 {
    int coins = 0;
    std::vector<int> levels;
    template <class Archive> void serialize(Archive& ar, std::uint32_t /*version*/) { ar(coins, levels); }
};

// ... and the same record after a field was added in version 2.
struct Progress {
    // The fields shared with the older form keep their order, because the bytes carry no field
    // names and are read by position.
    int coins = 0;
    std::vector<int> levels;
    std::string name = "unnamed";
    // When reading, version is the one stored in the data. Version 1 bytes hold no name, so
    // reading it would run past their end; skipping it leaves the default in place.
    template <class Archive> void serialize(Archive& ar, std::uint32_t version) {
        ar(coins, levels);
        if (version >= 2) {
            ar(name);
        }
    }
};

struct Part {
    std::string id;
    bool built = false;
    glm::vec3 position{0.0f};
    template <class Archive> void serialize(Archive& ar, std::uint32_t /*version*/) {
        ar(id, built, position);
    }
    // Compares every field, so a member that serialize leaves out shows up in a round trip once
    // its value differs from the default.
    bool operator==(const Part&) const = default;
};

// A save-file-like record: nested vectors and maps.
struct Save {
    std::map<EKind, int> resources;
    std::vector<Part> parts;
    std::map<std::string, std::vector<int>> upgrades;
    std::optional<int> mission;
    bool haptic = true;
    double playTime = 0.0;
    template <class Archive> void serialize(Archive& ar, std::uint32_t /*version*/) {
        ar(resources, parts, upgrades, mission, haptic, playTime);
    }
    bool operator==(const Save&) const = default;
};

} // namespace test_records

// These stand at global scope because the macro specialises a cereal template, and they must come
// before the first use of the types in an archive. A new field needs a higher number here together
// with a version check in serialize.
CEREAL_CLASS_VERSION(test_records::ProgressV1, 1);
CEREAL_CLASS_VERSION(test_records::Progress, 2);
CEREAL_CLASS_VERSION(test_records::Part, 1);
CEREAL_CLASS_VERSION(test_records::Save, 1);

namespace {

using namespace test_records;
using engine::DecodeRecord;
using engine::EncodeRecord;
using engine::FromBase64Record;
using engine::RecordError;
using engine::ToBase64Record;

// The values differ from the defaults, so a field lost on the way is noticed. The empty
// PlayerCapacity list covers a size of zero inside a map.
Save SampleSave() {
    Save save;
    save.resources = {{EKind::Wood, 12}, {EKind::Stone, 3}, {EKind::Money, 250}};
    save.parts = {{"WaterMill1", true, {1.5f, 0.0f, -2.0f}}, {"Income1", false, {4.0f, 1.0f, 8.25f}}};
    save.upgrades = {{"PlayerSpeed", {1, 2}}, {"PlayerCapacity", {}}};
    save.mission = 4;
    save.haptic = false;
    save.playTime = 1234.5;
    return save;
}

TEST(BinaryRecord, RoundTripsANestedRecord) {
    const Save save = SampleSave();
    const std::string bytes = EncodeRecord(save);
    EXPECT_EQ(DecodeRecord<Save>(bytes), save);
}

TEST(BinaryRecord, Base64FormRoundTrips) {
    const Save save = SampleSave();
    const std::string text = ToBase64Record(save);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(FromBase64Record<Save>(text), save);
    EXPECT_EQ(engine::TryFromBase64Record<Save>(text), save);
}

TEST(BinaryRecord, GlmVectorsRoundTrip) {
    const glm::vec3 v{1.0f, -2.5f, 3.25f};
    EXPECT_EQ(DecodeRecord<glm::vec3>(EncodeRecord(v)), v);
    const glm::quat q{0.5f, 0.5f, -0.5f, 0.5f};
    EXPECT_EQ(DecodeRecord<glm::quat>(EncodeRecord(q)), q);
}

TEST(BinaryRecord, RecordWrittenBeforeAFieldExistedLoadsItsDefault) {
    ProgressV1 old;
    old.coins = 77;
    old.levels = {1, 2, 3};
    const std::string oldText = ToBase64Record(old);

    // The text was written as ProgressV1 and is read as Progress, with stored version 1 steering
    // the read.
    const Progress loaded = FromBase64Record<Progress>(oldText);
    EXPECT_EQ(loaded.coins, 77);
    EXPECT_EQ(loaded.levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loaded.name, "unnamed");

    Progress current = loaded;
    current.name = "Millstead";
    // Written again as version 2, so name is now part of the data.
    const Progress again = FromBase64Record<Progress>(ToBase64Record(current));
    EXPECT_EQ(again.name, "Millstead");
    EXPECT_EQ(again.coins, 77);
}

TEST(BinaryRecord, EveryTruncationIsAnError) {
    const std::string bytes = EncodeRecord(SampleSave());
    // Starts with no bytes at all and stops one byte short of the full record, which would decode.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(DecodeRecord<Save>(std::string_view(bytes).substr(0, length)), RecordError) << length;
    }
}

TEST(BinaryRecord, TrailingBytesAreAnError) {
    const std::string bytes = EncodeRecord(SampleSave()) + "x";
    EXPECT_THROW(DecodeRecord<Save>(bytes), RecordError);
}

TEST(BinaryRecord, HugeSizeIsRefusedBeforeAllocating) {
    // version (4 bytes), then a size tag claiming 2^62 map entries.
    std::string bytes(4, '\0');
    // The lowest byte comes first, so this makes the version 1.
    bytes[0] = 1;
    const std::uint64_t huge = std::uint64_t{1} << 62;
    bytes.append(reinterpret_cast<const char*>(&huge), sizeof huge);
    try {
        DecodeRecord<Save>(bytes);
        FAIL();
    } catch (const RecordError& error) {
        // The wording is checked to prove that the size itself was refused, and not that the data
        // merely ran out.
        EXPECT_NE(std::string(error.what()).find("exceeds"), std::string::npos) << error.what();
    }
    // Strings and vectors carry no class version, so dropping the first 4 bytes puts the size tag
    // at the front.
    EXPECT_THROW(DecodeRecord<std::string>(bytes.substr(4)), RecordError);
    EXPECT_THROW(DecodeRecord<std::vector<double>>(bytes.substr(4)), RecordError);
}

TEST(BinaryRecord, BoolOutsideZeroOrOneIsAnError) {
    EXPECT_EQ(DecodeRecord<bool>(std::string(1, '\1')), true);
    EXPECT_EQ(DecodeRecord<bool>(std::string(1, '\0')), false);
    EXPECT_THROW(DecodeRecord<bool>(std::string(1, '\2')), RecordError);
    std::string array = EncodeRecord(std::array<bool, 3>{true, false, true});
    array[1] = 7;
    EXPECT_THROW((DecodeRecord<std::array<bool, 3>>(array)), RecordError);
    std::string flags = EncodeRecord(std::vector<bool>{true, false});
    // The last byte is a flag, so the size stored ahead of it stays valid.
    flags.back() = 9;
    EXPECT_THROW(DecodeRecord<std::vector<bool>>(flags), RecordError);
}

TEST(BinaryRecord, BadBase64IsARecordError) {
    EXPECT_THROW(FromBase64Record<Save>("not base64!"), RecordError);
    // Empty text is valid Base64 for zero bytes, so here it is the record reader that fails.
    EXPECT_THROW(FromBase64Record<Save>(""), RecordError);
    // Decodes to three zero bytes, one short of the 4-byte version.
    EXPECT_FALSE(engine::TryFromBase64Record<Save>("AAAA").has_value());
}

// Under AddressSanitizer these show that damaged input never reads out of
// bounds, allocates wildly or loads an invalid bool.
TEST(BinaryRecord, RandomBytesNeverCrash) {
    std::mt19937 rng(1234);
    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(rng() % 96, '\0');
        for (auto& b : bytes) {
            b = static_cast<char>(rng());
        }
        // Small sizes and a plausible version make deeper paths reachable.
        if (bytes.size() >= 12 && round % 2 == 0) {
            // Bytes 0 to 3 hold the version and 4 to 11 the 64-bit size of the first map, which
            // becomes 0 to 3 entries. A size with random high bytes would be refused straight
            // away.
            bytes[0] = 1;
            bytes[1] = bytes[2] = bytes[3] = 0;
            bytes[5] = bytes[6] = bytes[7] = bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0;
            bytes[4] = static_cast<char>(rng() % 4);
        }
        // Only RecordError is accepted; another exception type would escape and fail the test. A
        // successful decode is fine too, as random bytes can form a valid record.
        try {
            (void)DecodeRecord<Save>(bytes);
            ++decoded;
        } catch (const RecordError&) {
        }
    }
    SUCCEED() << decoded << " random inputs happened to decode";
}

TEST(BinaryRecord, MutatedRecordsNeverCrash) {
    const std::string original = EncodeRecord(SampleSave());
    std::mt19937 rng(99);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = original;
        // Overwrites one to three bytes. A new value may equal the old one, and a changed number
        // can still decode, so no result is asserted.
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < flips; ++i) {
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        }
        if (round % 5 == 0) {
            // Every fifth round also cuts the record to a random length, from nothing up to its
            // full size.
            bytes.resize(rng() % (bytes.size() + 1));
        }
        try {
            (void)DecodeRecord<Save>(bytes);
        } catch (const RecordError&) {
        }
    }
}

} // namespace
