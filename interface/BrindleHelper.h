#pragma once
// The analytics wrapper: turns the game's event names and parameters into
// the lower-case underscore form, logs each event and forwards it to the
// analytics client.
#include "engine/core/Component.h"
#include "engine/services/Analytics.h"
#include "interface/AnalyticsParam.h"

#include <optional>
#include <string>
#include <string_view>

class BrindleHelper : public engine::Component {
public:
    bool logs = true;

    // Found in the scene (inactive objects included) or made on first use;
    // found again after a scene change destroyed the previous one.
    static BrindleHelper& Instance();

    void MissionStart(int level, EventData data1 = {}, EventData data2 = {}, EventData data3 = {});
    void MissionComplete(EventData data1 = {}, EventData data2 = {}, EventData data3 = {});
    void LevelStart(int level, EventData data1 = {}, EventData data2 = {}, EventData data3 = {});
    void LevelComplete(EventData data1 = {}, EventData data2 = {}, EventData data3 = {});
    void LevelFailed(EventData data1 = {}, EventData data2 = {}, EventData data3 = {});
    // Sent by name alone when data1 is absent.
    void CustomEvent(std::string_view eventName, EventData data1 = {}, EventData data2 = {},
                     EventData data3 = {});

    // "upgradePlayerSpeed_lvl3" -> "upgrade_player_speed_lvl3", "Build Water Mill" -> "build_water_mill".
    static std::string StringConverter(std::string_view value);
    static std::string StringConverter(int value) { return StringConverter(std::to_string(value)); }

    // The payload of converted pairs; writes the event's log text when `logs` is set.
    engine::AnalyticsPayload DataCreator(std::string_view name, const EventData& data1,
                                         const EventData& data2, const EventData& data3) const;

    template <class F> static void Fields(F& f) { f("logs", &BrindleHelper::logs); }

private:
    std::optional<engine::LevelProgression> levelEvent;
};
