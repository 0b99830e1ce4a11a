/*
 * Reports game events to the analytics client, with parameter keys and values rewritten to
 * lower-case underscore form. The event methods pass their optional parameters through
 * DataCreator, which converts and logs them and returns the payload. MissionStart keeps the
 * level's progression object in `levelEvent`, and completing or failing reports through that same
 * object, so a start has to come first.
 */
#include "interface/BrindleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

engine::Ref<BrindleHelper> current;

} // namespace

BrindleHelper& BrindleHelper::Instance() {
    if (BrindleHelper* live = current.Get()) {
        return *live;
    }
    // Reached whenever the cached reference is empty, so this setup runs again after the previous
    // helper was destroyed, not just on the first call.
    engine::Analytics::InitializeSecondary();
    engine::Scene& scene = engine::World::Current().scene();
    BrindleHelper* found = scene.FindObjectOfType<BrindleHelper>(true);
    if (found == nullptr) {
        found = &scene.CreateObject("BrindleHelper").AddComponent<BrindleHelper>();
    }
    current.Reset(found);
    return *found;
}

// Each upper-case letter gains a leading underscore, so a space before one makes a double that the
// second pass closes: "Build Water Mill" becomes "_build__water__mill", then "_build_water_mill",
// and loses its first underscore at the end.
std::string BrindleHelper::StringConverter(std::string_view value) {
    std::string text;
    text.reserve(value.size() * 2);
    for (char c : value) {
        if (c >= 'A' && c <= 'Z') {
            text += '_';
            text += static_cast<char>(c - 'A' + 'a');
        } else {
            text += c == ' ' ? '_' : c;
        }
    }
    // One left-to-right pass: each non-overlapping "__" becomes "_".
    std::string collapsed;
    collapsed.reserve(text.size());
    // A run of three keeps two: the first pair becomes one underscore and the third is copied as
    // it stands.
    for (size_t i = 0; i < text.size(); ++i) {
        collapsed += text[i];
        if (text[i] == '_' && i + 1 < text.size() && text[i + 1] == '_') {
            ++i;
        }
    }
    // Text made only of spaces and underscores has no such position and gives an empty string.
    const size_t first = collapsed.find_first_not_of('_');
    return first == std::string::npos ? std::string() : collapsed.substr(first);
}

// `name` goes into the log text alone; the payload holds just the converted pairs.
engine::AnalyticsPayload BrindleHelper::DataCreator(std::string_view name, const EventData& data1,
                                                    const EventData& data2, const EventData& data3) const {
    engine::AnalyticsPayload payload;
    std::string text = "=== BrindleSDK: " + std::string(name) + "\n";
    for (const EventData* data : {&data1, &data2, &data3}) {
        if (!data->has_value()) {
            continue;
        }
        const std::string key = StringConverter((*data)->key);
        const std::string value = StringConverter((*data)->value);
        payload.Add(key, value);
        text += key + " = " + value + "\n";
    }
    if (logs) {
        engine::Log::Info(text);
    }
    return payload;
}

void BrindleHelper::MissionStart(int level, EventData data1, EventData data2, EventData data3) {
    levelEvent = engine::Analytics::Level(level);
    levelEvent->Start(DataCreator("progression_start", data1, data2, data3));
}

void BrindleHelper::MissionComplete(EventData data1, EventData data2, EventData data3) {
    const engine::AnalyticsPayload payload = DataCreator("progression_complete", data1, data2, data3);
    // Without a start there is no level to complete: the report is dropped.
    if (levelEvent) {
        levelEvent->Complete(payload);
    }
}

void BrindleHelper::LevelStart(int level, EventData data1, EventData data2, EventData data3) {
    MissionStart(level, std::move(data1), std::move(data2), std::move(data3));
}

void BrindleHelper::LevelComplete(EventData data1, EventData data2, EventData data3) {
    MissionComplete(std::move(data1), std::move(data2), std::move(data3));
}

void BrindleHelper::LevelFailed(EventData data1, EventData data2, EventData data3) {
    // Built before the check, so the event is logged even when no level was started.
    const engine::AnalyticsPayload payload = DataCreator("progression_failed", data1, data2, data3);
    if (levelEvent) {
        levelEvent->Fail(payload);
    }
}

void BrindleHelper::CustomEvent(std::string_view eventName, EventData data1, EventData data2,
                                EventData data3) {
    const std::string name = StringConverter(eventName);
    // Built even when data1 is absent and the payload goes unused, because building it writes the
    // log.
    const engine::AnalyticsPayload payload = DataCreator(name, data1, data2, data3);
    if (data1) {
        engine::Analytics::CustomEvent(name, payload);
    } else {
        engine::Analytics::CustomEvent(name);
    }
}
