/*
 * Checks Base64 encoding and decoding in both directions, with known pairs, round trips, malformed
 * text and random input. Bad text has two outcomes that must agree: the Try form returns an empty
 * optional and the plain form throws RecordError with a reason. The random tests use fixed seeds,
 * so a failure repeats on the next run.
 */
#include "engine/records/Base64.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::DecodeBase64;
using engine::EncodeBase64;
using engine::RecordError;
using engine::TryDecodeBase64;

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(EncodeBase64(plain), encoded);
        EXPECT_EQ(DecodeBase64(encoded), plain);
    }
}

TEST(Base64, UsesTheStandardAlphabet) {
    // The 24 bits split into the values 62, 63, 62, 63, the two places where the URL-safe alphabet
    // differs.
    EXPECT_EQ(EncodeBase64(std::string("\xfb\xff\xbf", 3)), "+/+/");
    EXPECT_EQ(DecodeBase64("+/+/"), std::string("\xfb\xff\xbf", 3));
}

TEST(Base64, EveryByteAndLengthRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
    std::mt19937 rng(7);
    for (size_t length = 0; length < 70; ++length) {
        std::string bytes(length, '\0');
        for (auto& b : bytes) {
            b = static_cast<char>(rng());
        }
        const std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(DecodeBase64(text), bytes);
    }
}

TEST(Base64, RejectsBadText) {
    // Covers wrong lengths, misplaced or surplus padding, whitespace, joined encodings and
    // characters outside the alphabet.
    const char* bad[] = {"Zg=",    "Zg===", "Z===",  "====",     "Zm9v!A==", "Zm=v",
                         "Zm9v\n", " Zm9v", "Zm9vY", "Zm8=Zm8=", "Zm-_",     "=Zm8"};
    for (const char* text : bad) {
        EXPECT_FALSE(TryDecodeBase64(text).has_value()) << text;
        EXPECT_THROW(DecodeBase64(text), RecordError) << text;
    }
    // The explicit length keeps the zero byte inside the text; as a C string it would end after
    // "Zm".
    EXPECT_FALSE(TryDecodeBase64(std::string("Zm\0v", 4)).has_value());
}

TEST(Base64, ErrorNamesTheReason) {
    try {
        DecodeBase64("Zm9v#A==");
        FAIL();
    } catch (const RecordError& error) {
        // Positions count from zero: '#' is the fifth character.
        EXPECT_NE(std::string(error.what()).find("position 4"), std::string::npos) << error.what();
    }
    try {
        DecodeBase64("abcde");
        FAIL();
    } catch (const RecordError& error) {
        EXPECT_NE(std::string(error.what()).find("multiple of 4"), std::string::npos) << error.what();
    }
}

TEST(Base64, RandomTextNeverCrashes) {
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 24, '\0');
        for (auto& c : text) {
            c = static_cast<char>(rng());
        }
        auto decoded = TryDecodeBase64(text);
        if (decoded) {
            // Each group of 4 characters yields 3 bytes less the padding: 8 characters ending in
            // "==" give 8 / 4 * 3 - 2 = 4.
            EXPECT_EQ(decoded->size(), text.size() / 4 * 3 - (text.ends_with("==")  ? 2
                                                              : text.ends_with("=") ? 1
                                                                                    : 0));
        }
    }
}

} // namespace
