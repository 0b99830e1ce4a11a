#include "model/PlayerDataDump.h"

#include "model/PlayerData.h"

#include <nlohmann/json.hpp>

namespace {

// Absent dictionaries dump as null, so a record that never used one shows it.
template <class K, class V, class F>
nlohmann::json DumpMap(const std::optional<std::map<K, V>>& entries, F&& value) {
    if (!entries) {
        return nullptr;
    }
    // Starts as an explicit object because a default json value is null: an empty dictionary must
    // dump as {} to differ from an absent one.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, entry] : *entries) {
        // A key without a name is dumped under its number, so it still shows.
        out[EnumName(key)] = value(entry);
    }
    return out;
}

} // namespace

nlohmann::json DumpPlayerData(const Corvel::PlayerData& player) {
    nlohmann::json out;
    out["haptic"] = player.haptic;
    out["firstLaunchCompleted"] = player.firstLaunchCompleted;
    out["missionIndex"] = player.missionIndex;
    out["missionValue"] = player.missionValue;
    out["wiresTutor"] = player.wiresTutor;
    out["firstExchange"] = player.firstExchange;
    out["tutorCompleted"] = player.tutorCompleted;
    out["millCount"] = player.millCount;
    out["incomeCount"] = player.incomeCount;
    out["timePlayed"] = player.timePlayed;
    out["moneyEarned"] = player.moneyEarned;
    out["resourcesData"] = {{"resourcesDict", DumpMap(player.resourcesData.Entries(), [](const Resource& r) {
                                 return nlohmann::json{{"res", r.Res()}, {"type", EnumName(r.Type())}};
                             })}};
    out["buildData"] = {{"buildDictionary", DumpMap(player.buildData.Entries(), [](const BuildObjectData& b) {
                             return nlohmann::json{{"current", b.Current()}, {"isBuild", b.IsBuild()}};
                         })}};
    out["upgradeData"] = {
        {"upgrades", DumpMap(player.upgradeData.Upgrades(), [](int level) { return nlohmann::json(level); })},
        {"millUpgrades",
         DumpMap(player.upgradeData.MillUpgrades(), [](int level) { return nlohmann::json(level); })}};
    out["helpersData"] = {{"buyDictionary", DumpMap(player.helpersData.Entries(), [](const BuyHelper& h) {
                               return nlohmann::json{{"isBuy", h.IsBuy()}};
                           })}};
    return out;
}
