#pragma once
// The passive containers of the HUD: scene references that the resource,
// mission and exchange code drive. Plain records, filled in the scene.
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

#include <vector>

namespace engine {
// Declarations are enough to name these types inside Ref; code that works on the objects includes
// their full headers.
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
} // namespace engine

// One on-screen counter. GameUIScreen::FindHolder takes the first holder with a matching type, so
// UpdateResources does not reach a second one of the same type.
struct ResourceHolder {
    // An entry whose type is left unset counts as Money.
    EResourceType type = EResourceType::Money;
    engine::Ref<engine::Text> text;
    // Where flying icons of this resource end.
    engine::Ref<engine::Transform> flyPosition;

    // The visitor gets a name and a member pointer, so it can work on any instance; a member not
    // passed here stays unknown to it.
    template <class F> static void Fields(F& f) {
        f("type", &ResourceHolder::type);
        f("text", &ResourceHolder::text);
        f("flyPosition", &ResourceHolder::flyPosition);
    }
};

struct MissionRewardWindow {
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> missionDescriptionText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Transform> spawnMoneyPos;

    template <class F> static void Fields(F& f) {
        f("window", &MissionRewardWindow::window);
        f("image", &MissionRewardWindow::image);
        f("claimButton", &MissionRewardWindow::claimButton);
        f("missionDescriptionText", &MissionRewardWindow::missionDescriptionText);
        f("rewardText", &MissionRewardWindow::rewardText);
        f("spawnMoneyPos", &MissionRewardWindow::spawnMoneyPos);
    }
};

// Keeps its own description reference, separate from the one in MissionRewardWindow, so the two
// labels have to be set separately.
struct MissionTitleWindow {
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> missionDescriptionText;
    engine::Ref<engine::Text> missionCountText;
    engine::Ref<engine::Text> rewardCountText;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Image> image;

    template <class F> static void Fields(F& f) {
        f("window", &MissionTitleWindow::window);
        f("missionDescriptionText", &MissionTitleWindow::missionDescriptionText);
        f("missionCountText", &MissionTitleWindow::missionCountText);
        f("rewardCountText", &MissionTitleWindow::rewardCountText);
        f("progressSlider", &MissionTitleWindow::progressSlider);
        f("image", &MissionTitleWindow::image);
    }
};

// One row of the exchange, with its own button and labels for a single resource type, Tree unless
// set otherwise.
struct ExchangeResource {
    EResourceType type = EResourceType::Tree;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Text> resourceText;
    engine::Ref<engine::Text> moneyText;

    template <class F> static void Fields(F& f) {
        f("type", &ExchangeResource::type);
        f("sellButton", &ExchangeResource::sellButton);
        f("resourceText", &ExchangeResource::resourceText);
        f("moneyText", &ExchangeResource::moneyText);
    }
};

struct ExchangeSellWindow {
    engine::Ref<engine::GameObject> window;
    std::vector<ExchangeResource> exchanges;
    engine::Ref<engine::Text> allCountText;
    engine::Ref<engine::Button> allSellButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> tutorHand;

    template <class F> static void Fields(F& f) {
        f("window", &ExchangeSellWindow::window);
        // Passed as a whole vector: the visitor has to handle a list of records whose own members
        // are named in ExchangeResource::Fields.
        f("exchanges", &ExchangeSellWindow::exchanges);
        f("allCountText", &ExchangeSellWindow::allCountText);
        f("allSellButton", &ExchangeSellWindow::allSellButton);
        f("closeButton", &ExchangeSellWindow::closeButton);
        f("tutorHand", &ExchangeSellWindow::tutorHand);
    }
};

// Shown once when the last mission's reward is claimed: what the chain took.
struct ChainSummaryWindow {
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> buildingsText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Button> closeButton;

    template <class F> static void Fields(F& f) {
        f("window", &ChainSummaryWindow::window);
        f("timeText", &ChainSummaryWindow::timeText);
        f("buildingsText", &ChainSummaryWindow::buildingsText);
        f("moneyText", &ChainSummaryWindow::moneyText);
        f("closeButton", &ChainSummaryWindow::closeButton);
    }
};
