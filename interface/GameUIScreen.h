#pragma once
// The main heads-up screen. It refreshes the resource counters and the load
// label itself; everything else on it is driven by the code that owns it.
#include "framework/UIScreen.h"
#include "interface/HudWindows.h"

namespace engine {
class Joystick;
} // namespace engine

class GameUIScreen : public Corvel::UIScreen {
public:
    GameUIScreen() { getScreenFromChild = true; }

    engine::Joystick* Joystick() const { return joystick.Get(); }
    engine::Button* Cheats() const { return cheats.Get(); }
    engine::Text* CapacityText() const { return capacityText.Get(); }
    engine::Text* EnergyText() const { return energyText.Get(); }
    engine::Transform* EnergyPos() const { return energyPos.Get(); }
    const std::vector<ResourceHolder>& Holders() const { return holders; }
    const MissionRewardWindow& MissionWindow() const { return missionWindow; }
    const MissionTitleWindow& MissionTitle() const { return missionTitle; }
    const ExchangeSellWindow& ExchangeWindow() const { return exchangeWindow; }
    engine::Transform* FlyParent() const { return flyParent.Get(); }
    // The letterbox bars shown while a mission tour holds the stick; optional.
    engine::GameObject* TourBars() const { return tourBars.Get(); }
    // The window after the last mission; optional.
    const ChainSummaryWindow& ChainSummary() const { return chainSummary; }
    // The backdrop that dims the map behind a window; optional.
    engine::Image* MapDim() const { return mapDim.Get(); }

    // The first holder of the type, or nullptr.
    const ResourceHolder* FindHolder(EResourceType type) const;

    // Shows the player's count of `type` and the load; punches the counter
    // unless it is already moving, so bursts of changes do not stack.
    void UpdateResources(EResourceType type);
    // "load/capacity" of the player.
    void UpdateCapacity();
    // Darkens the map behind a window of this screen (`on`) or clears it,
    // over `seconds`; nothing without a backdrop in the scene.
    void DimMap(bool on, float seconds);

    template <class F> static void Fields(F& f) {
        Corvel::UIScreen::Fields(f);
        f("joystick", &GameUIScreen::joystick);
        f("cheats", &GameUIScreen::cheats);
        f("capacityText", &GameUIScreen::capacityText);
        f("energyText", &GameUIScreen::energyText);
        f("holders", &GameUIScreen::holders);
        f("energyPos", &GameUIScreen::energyPos);
        f("missionWindow", &GameUIScreen::missionWindow);
        f("missionTitle", &GameUIScreen::missionTitle);
        f("exchangeWindow", &GameUIScreen::exchangeWindow);
        f("flyParent", &GameUIScreen::flyParent);
        f("tourBars", &GameUIScreen::tourBars);
        f("chainSummary", &GameUIScreen::chainSummary);
        f("mapDim", &GameUIScreen::mapDim);
    }

private:
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Button> cheats;
    engine::Ref<engine::Text> capacityText;
    engine::Ref<engine::Text> energyText;
    std::vector<ResourceHolder> holders;
    engine::Ref<engine::Transform> energyPos;
    MissionRewardWindow missionWindow;
    MissionTitleWindow missionTitle;
    ExchangeSellWindow exchangeWindow;
    engine::Ref<engine::Transform> flyParent;
    engine::Ref<engine::GameObject> tourBars;
    ChainSummaryWindow chainSummary;
    engine::Ref<engine::Image> mapDim;
};
