#pragma once
// The analytics client: the operations the game's analytics wrapper relies on
// in engine terms.
// - Level progression: Analytics::Level(n) gives the progression object of a
//   level; Start, Complete and Fail report on it with a payload.
// - Custom events by name, with or without a payload.
// - Payloads: an empty container to which text key-value pairs are added (in order).
// - The second analytics service: only its initialisation (InitializeSecondary).
// Every report becomes one JSON line {time, kind, name[, level], payload} appended
// to the event log (`<data dir>/events.jsonl`, flushed per line) and is kept in
// memory (Events) for tests. The client never reports failures to the game: a
// log that cannot be written gives one warning in the engine log, and its
// events wait (bounded) to be written with the next one it takes.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Text key-value pairs in the order they were added. A key added twice keeps
// both pairs in memory; in the JSON line the later value wins (at the first
// key's place).
class AnalyticsPayload {
public:
    AnalyticsPayload& Add(std::string key, std::string value) {
        pairs.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs; }
    bool Empty() const { return pairs.empty(); }
    bool operator==(const AnalyticsPayload&) const = default;

private:
    std::vector<std::pair<std::string, std::string>> pairs;
};

enum class AnalyticsEventKind {
    ProgressionStart,
    ProgressionComplete,
    ProgressionFail,
    Custom,
    SecondaryInit
};

// "progression_start", "progression_complete", "progression_fail", "custom", "secondary_init".
const char* AnalyticsEventKindName(AnalyticsEventKind kind);

struct AnalyticsEvent {
    std::string time; // UTC, ISO 8601 with milliseconds
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    std::string name;                        // custom: the event name; progression: "level_<n>"
    std::optional<int> level;                // progression events only
    std::optional<AnalyticsPayload> payload; // absent for a custom event sent by name alone
};

// The progression object of one level (a small value; obtain it again at will).
class LevelProgression {
public:
    explicit LevelProgression(int level) : level(level) {}
    int Level() const { return level; }
    void Start(const AnalyticsPayload& payload) const;
    void Complete(const AnalyticsPayload& payload) const;
    void Fail(const AnalyticsPayload& payload) const;

private:
    int level;
};

class Analytics {
public:
    // Events the log could not take (a full disk) wait in memory, the oldest
    // dropped past this many, and are written once it takes them again.
    static constexpr std::size_t MaxUnwrittenEvents = 1000;

    static LevelProgression Level(int level) { return LevelProgression(level); }

    static void CustomEvent(std::string_view name);
    static void CustomEvent(std::string_view name, const AnalyticsPayload& payload);

    // The second analytics service's initialisation; only the first call does
    // anything (one "secondary_init" event).
    static void InitializeSecondary();
    static bool IsSecondaryInitialized();

    static const std::vector<AnalyticsEvent>& Events();

    // The event log; default `<data dir>/events.jsonl`, resolved at the first
    // write (so --data-dir applies). An empty path returns to the default.
    static void SetLogPath(const std::filesystem::path& path);
    static std::filesystem::path LogPath();

    // Forgets the in-memory events, the initialisation and the log path (the
    // log file itself is kept).
    static void Reset();

private:
    friend class LevelProgression;
    static void Record(AnalyticsEventKind kind, std::string name, std::optional<int> level,
                       std::optional<AnalyticsPayload> payload);
};

// The JSON line written to the event log for an event.
std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event);

// Prints the event log readably, one event per line with its payload pairs.
// A missing log prints one line saying so (returns 0: nothing recorded yet).
// Returns 1 when the file cannot be read or holds lines that are not events
// (those are reported with their line number; the others are still printed).
int PrintEventLog(std::ostream& out, const std::filesystem::path& path);

} // namespace engine
