#include "engine/core/PlainJson.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// Thrown to decline; caught once at the top.
struct Decline {};

class Reader {
public:
    Reader(std::string_view text, int maxDepth)
        : at(text.data()), end(text.data() + text.size()), most(maxDepth) {}

    json Document() {
        SkipSpace();
        json value = Value(0);
        SkipSpace();
        if (at != end) {
            throw Decline{};
        }
        return value;
    }

private:
    void SkipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) {
            ++at;
        }
    }

    char Peek() const {
        if (at == end) {
            throw Decline{};
        }
        return *at;
    }

    void Expect(std::string_view word) {
        if (static_cast<size_t>(end - at) < word.size() || std::memcmp(at, word.data(), word.size()) != 0) {
            throw Decline{};
        }
        at += word.size();
    }

    json Value(int depth) {
        switch (Peek()) {
        case '{':
            return Object(depth + 1);
        case '[':
            return Array(depth + 1);
        case '"':
            return json(String());
        case 't':
            Expect("true");
            return json(true);
        case 'f':
            Expect("false");
            return json(false);
        case 'n':
            Expect("null");
            return json(nullptr);
        default:
            return Number();
        }
    }

    json Object(int depth) {
        if (depth > most) {
            throw Decline{};
        }
        ++at; // '{'
        json value(json::value_t::object);
        auto& members = value.get_ref<json::object_t&>();
        SkipSpace();
        if (Peek() == '}') {
            ++at;
            return value;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') {
                throw Decline{};
            }
            std::string key = String();
            SkipSpace();
            if (Peek() != ':') {
                throw Decline{};
            }
            ++at;
            SkipSpace();
            // The last of repeated keys, as nlohmann's tree builder keeps.
            members.insert_or_assign(std::move(key), Value(depth));
            SkipSpace();
            const char next = Peek();
            ++at;
            if (next == '}') {
                return value;
            }
            if (next != ',') {
                throw Decline{};
            }
        }
    }

    json Array(int depth) {
        if (depth > most) {
            throw Decline{};
        }
        ++at; // '['
        SkipSpace();
        if (Peek() == ']') {
            ++at;
            return json(json::value_t::array);
        }
        // The items wait on a stack shared by every array, so each array is
        // made once at its size (most are three numbers).
        const size_t base = pending.size();
        for (;;) {
            SkipSpace();
            pending.push_back(Value(depth));
            SkipSpace();
            const char next = Peek();
            ++at;
            if (next == ']') {
                break;
            }
            if (next != ',') {
                throw Decline{};
            }
        }
        json value(json::array_t(std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(base)),
                                 std::make_move_iterator(pending.end())));
        pending.resize(base);
        return value;
    }

    std::string String() {
        ++at; // '"'
        std::string text;
        for (;;) {
            const char* run = at;
            while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20 &&
                   static_cast<unsigned char>(*at) < 0x80) {
                ++at;
            }
            text.append(run, at);
            const char c = Peek();
            ++at;
            if (c == '"') {
                return text;
            }
            if (c != '\\') {
                throw Decline{}; // a control character or a byte past ASCII
            }
            switch (Peek()) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case '/':
                text += '/';
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            default:
                throw Decline{}; // \u and anything else
            }
            ++at;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // A decimal without exponent whose digits fit in 2^53 and has at most 22
    // after the point: digits / 10^n, both exact doubles, is the correctly
    // rounded value, which is what strtod gives. Others go to strtod.
    static std::optional<double> ExactDecimal(const char* token, bool negative) {
        static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        uint64_t digits = 0;
        int count = 0;
        int after = -1; // digits after the point, once it is met
        for (const char* p = token + (negative ? 1 : 0); *p != '\0'; ++p) {
            if (*p == '.') {
                after = 0;
                continue;
            }
            if (!Digit(*p) || ++count > 15) {
                return std::nullopt; // an exponent, or more digits than this sum keeps exact
            }
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            if (after >= 0) {
                ++after;
            }
        }
        if (after < 0 || after > 22) {
            return std::nullopt;
        }
        const double v = static_cast<double>(digits) / tens[after];
        return negative ? -v : v;
    }

    // A number's text, scanned by JSON's grammar exactly and copied out with
    // a terminating zero for the C readers.
    struct NumberText {
        char token[64];
        size_t length = 0;
        bool negative = false;
        bool whole = true; // neither a point nor an exponent
    };

    void SkipDigits() {
        while (at != end && Digit(*at)) {
            ++at;
        }
    }

    // One digit or more, else not a number.
    void Digits() {
        if (at == end || !Digit(*at)) {
            throw Decline{};
        }
        SkipDigits();
    }

    void ScanNumber(NumberText& text) {
        const char* start = at;
        text.negative = at != end && *at == '-';
        if (text.negative) {
            ++at;
        }
        if (at != end && *at == '0') {
            ++at;
        } else {
            Digits();
        }
        if (at != end && *at == '.') {
            text.whole = false;
            ++at;
            Digits();
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            text.whole = false;
            ++at;
            if (at != end && (*at == '+' || *at == '-')) {
                ++at;
            }
            Digits();
        }
        text.length = static_cast<size_t>(at - start);
        if (text.length >= sizeof text.token) {
            throw Decline{};
        }
        std::memcpy(text.token, start, text.length);
        text.token[text.length] = '\0';
    }

    // A whole number as strtoll/strtoull read it; none when out of their range.
    static std::optional<json> WholeValue(const NumberText& text) {
        const char* first = text.token + (text.negative ? 1 : 0);
        if (text.length - (text.negative ? 1 : 0) <= 18) {
            // No overflow possible: the same value strtoll/strtoull give.
            uint64_t magnitude = 0;
            for (const char* p = first; *p != '\0'; ++p) {
                magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
            }
            return text.negative ? json(-static_cast<int64_t>(magnitude)) : json(magnitude);
        }
        char* stop = nullptr;
        errno = 0;
        if (text.negative) {
            const long long v = std::strtoll(text.token, &stop, 10);
            if (errno == 0) {
                return json(static_cast<int64_t>(v));
            }
        } else {
            const unsigned long long v = std::strtoull(text.token, &stop, 10);
            if (errno == 0) {
                return json(static_cast<uint64_t>(v));
            }
        }
        return std::nullopt;
    }

    static json DoubleValue(const NumberText& text) {
        if (const std::optional<double> exact = ExactDecimal(text.token, text.negative)) {
            return json(*exact);
        }
        char* stop = nullptr;
        const double v = std::strtod(text.token, &stop);
        // Short of the token's end: a locale whose decimal point is not '.'
        // (nlohmann translates the point; this reader does not).
        if (stop != text.token + text.length || !std::isfinite(v)) {
            throw Decline{}; // nlohmann refuses an infinite number, with its own words
        }
        return json(v);
    }

    // The value as nlohmann reads it (strtoll, strtoull, strtod on the same
    // text); a whole number past 64 bits is a double, as there.
    json Number() {
        NumberText text;
        ScanNumber(text);
        if (text.whole) {
            if (std::optional<json> value = WholeValue(text)) {
                return std::move(*value);
            }
        }
        return DoubleValue(text);
    }

    const char* at;
    const char* end;
    int most;
    std::vector<json> pending; // items of the arrays being read
};

} // namespace

std::optional<nlohmann::json> ReadPlainJson(std::string_view text, int maxDepth) {
    try {
        return Reader(text, maxDepth).Document();
    } catch (const Decline&) {
        return std::nullopt;
    }
}

} // namespace engine
