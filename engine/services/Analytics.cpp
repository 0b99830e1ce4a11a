#include "engine/services/Analytics.h"

#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <exception>
#include <fstream>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

struct AnalyticsState {
    std::vector<AnalyticsEvent> events;
    bool secondaryInitialized = false;
    std::filesystem::path overridePath;
    std::filesystem::path openPath; // the file `file` writes to
    std::unique_ptr<std::ofstream> file;
    bool warned = false;
    // Lines the log could not take yet (a full disk), oldest first; written
    // before the next line once it takes them again.
    std::deque<std::string> unwritten;
    std::size_t dropped = 0;
};

// Built on first use, so reports made during static initialisation find it ready.
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below one second: 1500 ms after the epoch gives 500, printed as
    // 1970-01-01T00:00:01.500Z.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream text;
    text << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis
         << 'Z';
    return text.str();
}

void WarnOnce(AnalyticsState& state, const std::string& message) {
    if (!state.warned) {
        state.warned = true;
        Log::Warning(message);
    }
}

// Writes the waiting lines in one piece; a write that fails part way is cut
// back, so the log never holds half a line and nothing is written twice.
bool WriteUnwritten(AnalyticsState& state, const std::filesystem::path& path) {
    std::string text;
    for (const std::string& line : state.unwritten) {
        text += line;
        text += '\n';
    }
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t before = regular ? std::filesystem::file_size(path, error) : 0;
    state.file->write(text.data(), static_cast<std::streamsize>(text.size()));
    state.file->flush();
    if (*state.file) {
        state.unwritten.clear();
        return true;
    }
    state.file.reset();
    if (regular) {
        std::filesystem::resize_file(path, before, error);
    }
    return false;
}

void Append(AnalyticsState& state, const AnalyticsEvent& event) {
    if (state.unwritten.size() == Analytics::MaxUnwrittenEvents) {
        state.unwritten.pop_front();
        ++state.dropped;
    }
    state.unwritten.push_back(AnalyticsEventToJsonLine(event));
    std::filesystem::path path;
    try {
        path = state.overridePath.empty() ? DataDirectory() / "events.jsonl" : state.overridePath;
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path());
        }
    } catch (const std::exception& error) {
        WarnOnce(state, std::string("analytics: cannot prepare the event log: ") + error.what());
        return;
    }
    if (!state.file || state.openPath != path) {
        state.file = std::make_unique<std::ofstream>(path, std::ios::app | std::ios::binary);
        state.openPath = path;
        if (!*state.file) {
            state.file.reset();
            WarnOnce(state, "analytics: cannot open the event log " + path.string());
            return;
        }
    }
    const std::size_t waited = state.unwritten.size() - 1;
    if (!WriteUnwritten(state, path)) {
        WarnOnce(state, "analytics: cannot write the event log " + path.string() +
                            "; events are kept in memory (at most " +
                            std::to_string(Analytics::MaxUnwrittenEvents) + ") until it takes them");
        return;
    }
    if (waited > 0 || state.dropped > 0) {
        Log::Info(
            "analytics: the event log takes events again: " + std::to_string(waited) +
            " kept meanwhile are written" +
            (state.dropped > 0 ? ", " + std::to_string(state.dropped) + " older ones were dropped" : ""));
        state.dropped = 0;
        state.warned = false;
    }
    CountDataWrite();
}

} // namespace

const char* AnalyticsEventKindName(AnalyticsEventKind kind) {
    switch (kind) {
    case AnalyticsEventKind::ProgressionStart:
        return "progression_start";
    case AnalyticsEventKind::ProgressionComplete:
        return "progression_complete";
    case AnalyticsEventKind::ProgressionFail:
        return "progression_fail";
    case AnalyticsEventKind::Custom:
        return "custom";
    case AnalyticsEventKind::SecondaryInit:
        return "secondary_init";
    }
    return "?";
}

// Keys are written in the order they are assigned here, because Json is the ordered variant. The
// level key is left out when absent, while payload is always present.
std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event) {
    Json line;
    line["time"] = event.time;
    line["kind"] = AnalyticsEventKindName(event.kind);
    line["name"] = event.name;
    if (event.level) {
        line["level"] = *event.level;
    }
    if (event.payload) {
        // Starts as an object so that an empty payload is written as {} and stays distinct from
        // the null of an event sent without one.
        Json payload = Json::object();
        for (const auto& [key, value] : event.payload->Pairs()) {
            payload[key] = value;
        }
        line["payload"] = std::move(payload);
    } else {
        line["payload"] = nullptr;
    }
    // Invalid UTF-8 in a name or value is replaced, never an exception.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The level goes out twice, as a number and inside the name: level 3 is named "level_3".
void LevelProgression::Start(const AnalyticsPayload& payload) const {
    Analytics::Record(AnalyticsEventKind::ProgressionStart, "level_" + std::to_string(level), level, payload);
}
void LevelProgression::Complete(const AnalyticsPayload& payload) const {
    Analytics::Record(AnalyticsEventKind::ProgressionComplete, "level_" + std::to_string(level), level,
                      payload);
}
void LevelProgression::Fail(const AnalyticsPayload& payload) const {
    Analytics::Record(AnalyticsEventKind::ProgressionFail, "level_" + std::to_string(level), level, payload);
}

void Analytics::CustomEvent(std::string_view name) {
    Record(AnalyticsEventKind::Custom, std::string(name), std::nullopt, std::nullopt);
}

void Analytics::CustomEvent(std::string_view name, const AnalyticsPayload& payload) {
    Record(AnalyticsEventKind::Custom, std::string(name), std::nullopt, payload);
}

void Analytics::InitializeSecondary() {
    AnalyticsState& state = State();
    if (state.secondaryInitialized) {
        return;
    }
    state.secondaryInitialized = true;
    Record(AnalyticsEventKind::SecondaryInit, "initialize", std::nullopt, std::nullopt);
}

bool Analytics::IsSecondaryInitialized() {
    return State().secondaryInitialized;
}

// Refers to the live list: a later report may move its elements, and Reset empties it.
const std::vector<AnalyticsEvent>& Analytics::Events() {
    return State().events;
}

void Analytics::SetLogPath(const std::filesystem::path& path) {
    State().overridePath = path;
}

std::filesystem::path Analytics::LogPath() {
    const AnalyticsState& state = State();
    return state.overridePath.empty() ? DataDirectoryPath() / "events.jsonl" : state.overridePath;
}

// Destroying the old state closes the log stream; the next event opens its file again in append
// mode.
void Analytics::Reset() {
    State() = AnalyticsState{};
}

void Analytics::Record(AnalyticsEventKind kind, std::string name, std::optional<int> level,
                       std::optional<AnalyticsPayload> payload) {
    AnalyticsState& state = State();
    AnalyticsEvent event{UtcNow(), kind, std::move(name), level, std::move(payload)};
    // Must come before the push_back, which moves the event's contents away.
    Append(state, event);
    state.events.push_back(std::move(event));
}

int PrintEventLog(std::ostream& out, const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so it ends up
    // in the message for a missing log.
    if (!std::filesystem::exists(path, ec)) {
        out << "No analytics events recorded yet (" << path.string() << " does not exist).\n";
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out << "Cannot read the analytics event log " << path.string() << ".\n";
        return 1;
    }
    out << "Analytics events in " << path.string() << ":\n";
    std::string line;
    int lineNumber = 0;
    int events = 0;
    int bad = 0;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so the printed numbers match the lines in the
        // file.
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        // The final false turns parse exceptions off; malformed text yields a discarded value,
        // which the next test catches. That test calls contains first because operator[] on a
        // non-const object would insert a missing key.
        Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object() || !event.contains("kind") ||
            !event["kind"].is_string() || !event.contains("name") || !event["name"].is_string()) {
            out << "  line " << lineNumber << ": not an analytics event\n";
            ++bad;
            continue;
        }
        ++events;
        // A missing or non-text time does not make the line damaged; it prints as "?".
        const std::string time =
            event.contains("time") && event["time"].is_string() ? event["time"].get<std::string>() : "?";
        std::string kind = event["kind"].get<std::string>();
        // The longest kind, "progression_complete", has 20 characters, so a width of 21 keeps the
        // names aligned.
        out << "  " << time << "  " << std::left << std::setw(21) << kind << ' '
            << event["name"].get<std::string>();
        // A missing payload becomes null here and, like a stored null, prints no pairs.
        const Json& payload = event.contains("payload") ? event["payload"] : Json();
        if (payload.is_object()) {
            if (payload.empty()) {
                out << "  (empty payload)";
            }
            out << '\n';
            for (const auto& [key, value] : payload.items()) {
                // Text is printed without quotes; values of other types are shown as JSON.
                out << "      " << key << " = "
                    << (value.is_string() ? value.get<std::string>()
                                          : value.dump(-1, ' ', false, Json::error_handler_t::replace))
                    << '\n';
            }
        } else {
            out << '\n';
        }
    }
    out << events << (events == 1 ? " event" : " events");
    if (bad > 0) {
        out << ", " << bad << (bad == 1 ? " damaged line" : " damaged lines");
    }
    out << ".\n";
    // One damaged line is enough for 1, however many good events were printed.
    return bad > 0 ? 1 : 0;
}

} // namespace engine
