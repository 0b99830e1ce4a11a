// The quick reader of plain JSON gives nlohmann's tree exactly, value kinds
// included, or declines (and nlohmann then reads the text, faults and all).
#include "engine/core/PlainJson.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

// Equal values of equal kinds: nlohmann's == takes 1 and 1.0 (and 1u and 1) for the same.
bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !Same(*i, *j)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_number_float()) {
        // Bit for bit: -0.0 is not 0.0.
        return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    }
    return a == b;
}

TEST(PlainJson, ReadsWhatNlohmannReadsOfKindForKind) {
    const char* texts[] = {
        R"({"a":1,"b":-1,"c":1.5,"d":-0,"e":-0.0,"f":0,"g":1e3,"h":2E-2,"i":true,"j":false,"k":null})",
        R"(  [ ]  )",
        "{}",
        R"("top level text")",
        "42",
        R"({"esc":"q\" b\\ s\/ \b\f\n\r\t end","":"empty key"})",
        // 18, 19 and 20 digits, both signs: integers while they fit, then doubles.
        R"([999999999999999999,-999999999999999999,9223372036854775807,-9223372036854775808,
            18446744073709551615,18446744073709551616,-9223372036854775809])",
        // The last of repeated keys; a repeated key whose first value was a container.
        R"({"k":1,"k":2,"o":{"x":1},"o":[3]})",
        "[[[[[[1]]]]]]",
        "{\"t\":\"\x7f\"}",
        R"({"pos":[0.1,0.2,0.30000000000000004,1e-320,123456789.123456789]})",
    };
    for (const char* text : texts) {
        const std::optional<json> quick = engine::ReadPlainJson(text, 256);
        ASSERT_TRUE(quick.has_value()) << text;
        EXPECT_TRUE(Same(*quick, json::parse(text))) << text << "\n" << quick->dump();
    }
}

TEST(PlainJson, DecimalsAreTheDoublesStrtodGives) {
    // Short decimals take a quicker road than strtod; the value must not differ by a bit.
    std::mt19937_64 random(7);
    std::string text = "[";
    for (int i = 0; i < 5000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string number = (random() % 2 != 0) ? "-" : "";
        std::string all = std::to_string(1 + random() % 9);
        while (static_cast<int>(all.size()) < digits) {
            all += static_cast<char>('0' + random() % 10);
        }
        const size_t point = 1 + random() % all.size();
        number += all.substr(0, point) + "." + (point < all.size() ? all.substr(point) : "0");
        text += (i > 0 ? "," : "") + number + "," + "0." + std::string(random() % 21, '0') + all;
    }
    text += "]";
    const std::optional<json> quick = engine::ReadPlainJson(text, 256);
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(Same(*quick, json::parse(text)));
}

TEST(PlainJson, DeclinesAllElse) {
    const std::string texts[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "1x",
        "[1]]",
        "tru",
        "nul",
        "{\"a\":1e400}",   // nlohmann refuses it with its own message
        R"("\u00e9")",     // \u escapes are nlohmann's
        "\"caf\xc3\xa9\"", // so are bytes past ASCII
        "\xef\xbb\xbf{}",  // a byte order mark
        "\"tab\there\"",   // a control character inside a text
        "\"\\x\"",         // no such escape
        "{} // comment",
        std::string("[1]\0", 4), // a zero byte after the document
        std::string(257, '[') + std::string(257, ']'),
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(engine::ReadPlainJson(text, 256).has_value()) << text;
    }
    // The depth limit counts containers as the content reader does.
    EXPECT_TRUE(engine::ReadPlainJson("[[[1]]]", 3).has_value());
    EXPECT_FALSE(engine::ReadPlainJson("[[[1]]]", 2).has_value());
    EXPECT_FALSE(engine::ReadPlainJson(R"({"a":{"b":{}}})", 2).has_value());
}

TEST(PlainJson, ReadsEveryShippedContentFileAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MILLSTEAD_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::optional<json> quick = engine::ReadPlainJson(text.str(), 256);
        ASSERT_TRUE(quick.has_value()) << entry.path() << " is not plain JSON: start-up reads it slowly";
        EXPECT_TRUE(Same(*quick, json::parse(text.str()))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 10);
}

} // namespace
