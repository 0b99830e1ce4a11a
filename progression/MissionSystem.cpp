#include "progression/MissionSystem.h"

#include "construction/BuildComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/BrindleHelper.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/ChainGoals.h"
#include "progression/MissionsConfig.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/TutorialArrowComponent.h"

#include <cmath>

namespace {

constexpr float WindowScaleDuration = 0.3f;
// The world's sounds dip while a new mission's banner comes in and is read.
constexpr float BannerDuckSeconds = 1.5f;
constexpr float ClaimCloseDelay = 0.5f;
constexpr float ArrowHeight = 8;
constexpr float ArrowSwitchDistance = 5.5f;
constexpr const char* RewardWindow = "MissionReward";
// A tour owns the screen like a window: neither shows while the other does.
constexpr const char* TourWindow = "MissionTour";
constexpr const char* SummaryWindow = "ChainSummary";
constexpr float TourBarsDuration = 0.3f;

std::string Progress(int value, int count) {
    return std::to_string(value) + "/" + std::to_string(count);
}

// "m:ss", or "h:mm:ss" from the first hour on.
std::string PlayedTime(double seconds) {
    const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const std::string tail = two(whole % 60);
    return hours > 0 ? std::to_string(hours) + ":" + two(minutes) + ":" + tail
                     : std::to_string(minutes) + ":" + tail;
}

void SetText(const engine::Ref<engine::Text>& label, std::string value) {
    if (engine::Text* text = label.Get()) {
        text->SetText(std::move(value));
    }
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpriteId& sprite) {
    if (engine::Image* i = image.Get()) {
        i->sprite = sprite;
    }
}

} // namespace

void MissionSystem::OnInit() {
    if (engine::Button* claim = screen->MissionWindow().claimButton.Get()) {
        claim->onClick.AddListener([self = engine::Ref<MissionSystem>(this)] {
            if (MissionSystem* live = self.Get()) {
                live->Claim();
            }
        });
    }
    if (engine::Button* close = screen->ChainSummary().closeButton.Get()) {
        close->onClick.AddListener([self = engine::Ref<MissionSystem>(this)] {
            if (MissionSystem* live = self.Get()) {
                live->CloseSummary();
            }
        });
    }
    // The record cannot know the list's length (it is content); an index past
    // the end reads as the finished chain and is stored as the end of it.
    if (missionsConfig != nullptr &&
        player->missionIndex > static_cast<int>(missionsConfig->missions.size())) {
        const int count = static_cast<int>(missionsConfig->missions.size());
        engine::Log::Warning("Saved progress repaired: missionIndex " + std::to_string(player->missionIndex) +
                             " is past the " + std::to_string(count) + " missions: set to " +
                             std::to_string(count));
        player->missionIndex = count;
    }
    TryGetMission();
}

void MissionSystem::OnUpdate() {
    if (_chainDone) {
        FollowNextGoal();
        return;
    }
    if (_mission == nullptr || _opened || _mission->generalMissionType != EMissionType::Build) {
        return;
    }
    const int paid = player->buildData.GetObjectData(_mission->objectType).Current();
    if (paid != _shownPaid) {
        SetText(screen->MissionTitle().missionCountText, CountText(player->missionValue));
    }
}

std::string MissionSystem::CountText(int value) {
    std::string text = Progress(std::min(value, _mission->count), _mission->count);
    if (_mission->generalMissionType != EMissionType::Build) {
        return text;
    }
    const auto config = game->buildDict.find(_mission->objectType);
    const BuildObjectData& data = player->buildData.GetObjectData(_mission->objectType);
    _shownPaid = data.Current();
    if (config == game->buildDict.end() || data.IsBuild() || config->second->BuildPrice <= 0) {
        return text;
    }
    return text + "   paid " + Progress(data.Current(), config->second->BuildPrice);
}

void MissionSystem::TryGetMission() {
    _mission = missionsConfig != nullptr ? missionsConfig->GetMission(player->missionIndex) : nullptr;
    if (_mission == nullptr) {
        EndChain();
        return;
    }
    ++tourCount;
    ReportMissionStart();
    PrepareBanner();
    // Granted at every take-up, a restart's included.
    player->resourcesData.Credit(EResourceType::Money, _mission->addMoney);
    RevealBanner();
    ShareMissionResources();
    if (!_subscribed) {
        Subscribe();
    }
    if (TryCompleteMission()) {
        return; // done at take-up: no tour
    }
    StartTour();
}

void MissionSystem::ReportMissionStart() {
    BrindleHelper& analytics = BrindleHelper::Instance();
    if (player->missionIndex == 0) {
        analytics.CustomEvent("tutorial_started");
    }
    analytics.MissionStart(player->missionIndex + 1, AnalyticsParam("mission_name", _mission->description),
                           AnalyticsParam("mission_reward", _mission->rewardCount));
}

void MissionSystem::PrepareBanner() {
    const MissionObject& mission = *_mission;
    const MissionTitleWindow& title = screen->MissionTitle();
    if (engine::GameObject* banner = title.window.Get()) {
        banner->transform().SetLocalScale(engine::Vec3{0});
        banner->SetActive(true);
    }
    if (engine::Slider* slider = title.progressSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(mission.count));
        slider->SetValue(static_cast<float>(player->missionValue));
    }
    SetText(title.missionDescriptionText, mission.description);
    SetText(title.missionCountText, CountText(player->missionValue));
    SetText(title.rewardCountText, std::to_string(mission.rewardCount));
    SetSprite(title.image, mission.sprite);
}

void MissionSystem::RevealBanner() {
    if (engine::GameObject* banner = screen->MissionTitle().window.Get()) {
        engine::Tweens().Scale(banner->transform(), 1, WindowScaleDuration);
        engine::PlaySound("mission.banner");
        engine::DuckSoundFor("banner", BannerDuckSeconds);
    }
}

void MissionSystem::ShareMissionResources() {
    const MissionObject& mission = *_mission;
    EResourceType type = EResourceType::Money;
    switch (mission.generalMissionType) {
    case EMissionType::GetResource:
        type = mission.resourceType;
        break;
    case EMissionType::Build:
        if (const auto it = game->buildDict.find(mission.objectType); it != game->buildDict.end()) {
            type = it->second->ResourceType;
        }
        break;
    case EMissionType::Upgrade:
        if (const MillUpgrade* upgrade = millUpgradesConfig != nullptr
                                             ? millUpgradesConfig->GetUpgrade(mission.objectType)
                                             : nullptr) {
            type = upgrade->resourceType;
        }
        break;
    default:
        break;
    }
    game->missionResources.clear();
    if (type != EResourceType::Money) {
        game->missionResources.push_back(type);
    }
}

void MissionSystem::StartTour() {
    if (_mission->cameraTargets.empty()) {
        TrySetTutorArrow();
        return;
    }
    game->windows.Open(
        TourWindow,
        [self = engine::Ref<MissionSystem>(this), tour = tourCount] {
            MissionSystem* live = self.Get();
            if (live == nullptr) {
                return;
            }
            if (live->tourCount != tour) {
                live->game->windows.Closed(TourWindow); // its mission was claimed while it waited
                return;
            }
            live->ShowTourBars(true);
            live->StartRoutine(live->CameraMovement(tour));
        },
        false);
}

void MissionSystem::EndChain() {
    Unsubscribe();
    game->missionResources.clear();
    if (missionsConfig != nullptr && !missionsConfig->missions.empty()) {
        ShowChainDone();
    }
}

// Tests the mission against the current state instead of reports, so work done before take-up
// counts. An upgrade mission is met by any mill level above 0 and a build mission by the finished
// object, whatever their count; a resource mission needs at least count held. Requires _mission to
// be set.
bool MissionSystem::TryCompleteMission() {
    const MissionObject& mission = *_mission;
    // Progress saved as complete (the game closed before the claim) opens the window again.
    bool complete = mission.count > 0 && player->missionValue >= mission.count;
    switch (mission.generalMissionType) {
    case EMissionType::GetResource:
        complete = complete || player->resourcesData.GetRes(mission.resourceType).Res() >= mission.count;
        break;
    case EMissionType::Upgrade:
        complete = complete || player->upgradeData.GetMillLevel(mission.objectType) > 0;
        break;
    case EMissionType::Build:
        complete = complete || player->buildData.GetObjectData(mission.objectType).IsBuild();
        break;
    // Other general types can be complete only through the saved progress tested above.
    default:
        break;
    }
    if (complete) {
        CompleteMission();
    }
    return complete;
}

void MissionSystem::CheckMissionProgress(EMissionType type) {
    if (_opened || _mission == nullptr || type != _mission->missionType) {
        return;
    }
    // One report is one step, whatever amount it stood for.
    player->missionValue += 1;
    engine::Slider* slider = screen->MissionTitle().progressSlider.Get();
    float value = static_cast<float>(player->missionValue);
    float maximum = static_cast<float>(_mission->count);
    if (slider != nullptr) {
        slider->SetValue(value);
        value = slider->value();
        maximum = slider->maxValue();
    } else {
        value = std::fmin(value, maximum);
    }
    SetText(screen->MissionTitle().missionCountText, CountText(static_cast<int>(std::lround(value))));
    RequestGameSave();
    if (value >= maximum) {
        CompleteMission();
    }
}

void MissionSystem::CompleteMission() {
    // One completion per mission, whichever check gets there first.
    if (_opened) {
        return;
    }
    const MissionObject& mission = *_mission;
    if (TutorialArrowComponent* arrow = game->tutorialArrowComponent.Get()) {
        arrow->Deactivate();
    }
    if (CameraController* cameras = CameraController::Instance()) {
        cameras->KeepInView(nullptr);
    }
    _opened = true;
    game->canMove = false;

    BrindleHelper& analytics = BrindleHelper::Instance();
    if (!mission.eventName.empty()) {
        analytics.CustomEvent("tutorial_step" + std::to_string(player->missionIndex + 1) + "_" +
                              mission.eventName);
        if (!player->tutorCompleted && mission.eventName == "build_elevator") {
            analytics.CustomEvent("tutorial_completed");
            player->tutorCompleted = true;
            RequestGameSave();
        }
    }
    analytics.MissionComplete(AnalyticsParam("mission_name", mission.description),
                              AnalyticsParam("mission_reward", mission.rewardCount));

    // The reward window waits while another window owns the screen.
    game->windows.Open(RewardWindow, [self = engine::Ref<MissionSystem>(this)] {
        if (MissionSystem* live = self.Get()) {
            live->ShowRewardWindow();
        }
    });
}

void MissionSystem::ShowRewardWindow() {
    if (_mission == nullptr) {
        return;
    }
    const MissionObject& mission = *_mission;
    const MissionRewardWindow& reward = screen->MissionWindow();
    if (engine::Button* claim = reward.claimButton.Get()) {
        claim->interactable = true;
    }
    SetSprite(reward.image, mission.sprite);
    SetText(reward.missionDescriptionText, mission.description);
    SetText(reward.rewardText, std::to_string(mission.rewardCount));
    engine::GameObject* window = reward.window.Get();
    if (window != nullptr) {
        window->transform().SetLocalScale(engine::Vec3{0});
        window->SetActive(true);
    }

    engine::TweenService& tweens = engine::Tweens();
    auto sequence = tweens.Sequence();
    if (engine::GameObject* banner = screen->MissionTitle().window.Get()) {
        sequence.Append(tweens.Scale(banner->transform(), 0, WindowScaleDuration));
    }
    // The map darkens as the window grows: the new building stays in full view until then.
    sequence.AppendCallback([self = engine::Ref<MissionSystem>(this)] {
        if (MissionSystem* live = self.Get()) {
            live->screen->DimMap(true, WindowScaleDuration);
        }
    });
    if (window != nullptr) {
        sequence.Append(tweens.Scale(window->transform(), 1, WindowScaleDuration));
        sequence.AppendCallback([] { engine::PlaySound("window.open"); });
    }
}

void MissionSystem::Claim() {
    const MissionRewardWindow& reward = screen->MissionWindow();
    engine::Button* claim = reward.claimButton.Get();
    // The button is switched off on the first press; a second press, or a
    // call with no reward on offer, pays nothing.
    if (!_opened || _mission == nullptr || !game->windows.IsShown(RewardWindow) ||
        (claim != nullptr && !claim->interactable)) {
        return;
    }
    if (claim != nullptr) {
        claim->interactable = false;
    }
    const engine::Vec3 from =
        reward.spawnMoneyPos.Get() != nullptr ? engine::PlacedPoint(*reward.spawnMoneyPos) : engine::Vec3{0};
    engine::SignalHub::Get<AddResourceSignal>().Dispatch(
        ResourceAddData(from, _mission->rewardCount, EResourceType::Money, false, true,
                        engine::Ref<engine::Transform>(screen->FlyParent())),
        false);
    player->missionIndex += 1;
    player->missionValue = 0;
    RequestGameSave();
    engine::PlaySound("reward.claim");

    auto next = [self = engine::Ref<MissionSystem>(this)] {
        if (MissionSystem* live = self.Get()) {
            live->game->canMove = true;
            live->_opened = false;
            live->game->windows.Closed(RewardWindow);
            live->TryGetMission();
            if (live->_mission == nullptr && live->_chainDone) {
                live->OpenSummary();
            }
        }
    };
    engine::GameObject* window = reward.window.Get();
    if (window == nullptr) {
        next();
        return;
    }
    engine::TweenService& tweens = engine::Tweens();
    // The window's close is heard as it starts to shrink.
    tweens.Sequence()
        .AppendInterval(ClaimCloseDelay)
        .AppendCallback([self = engine::Ref<MissionSystem>(this)] {
            engine::PlaySound("window.close");
            if (MissionSystem* live = self.Get()) {
                live->screen->DimMap(false, WindowScaleDuration);
            }
        });
    tweens.Scale(window->transform(), 0, WindowScaleDuration)
        .SetDelay(ClaimCloseDelay)
        .OnComplete(std::move(next));
}

void MissionSystem::Subscribe() {
    PlayerComponent* playerComponent = game->playerComponent.Get();
    if (playerComponent == nullptr) {
        engine::Log::Error(
            "MissionSystem: no player in the scene registry, so no mission progress can be heard");
        return;
    }
    _subscribed = true;
    listener = playerComponent->OnMissionProgression.AddListener(
        [this](EMissionType type) { CheckMissionProgress(type); }, LifeToken());
}

void MissionSystem::Unsubscribe() {
    _subscribed = false;
    if (PlayerComponent* playerComponent = game->playerComponent.Get(); playerComponent != nullptr) {
        playerComponent->OnMissionProgression.RemoveListener(listener);
    }
    listener = {};
}

// Returns the transform of the object with this tag, or nullptr after logging the mission and the
// tag's role, so callers need not log the miss themselves.
engine::Transform* MissionSystem::Tagged(const std::string& tag, const char* what) const {
    if (engine::GameObject* object = gameObject().scene()->FindWithTag(tag)) {
        return &object->transform();
    }
    engine::Log::Error("MissionSystem: mission " + std::to_string(player->missionIndex) + " names " + what +
                       " \"" + tag + "\", but no active scene object carries that tag");
    return nullptr;
}

engine::Routine MissionSystem::CameraMovement(int tour) {
    const MissionObject& mission = *_mission;
    CameraController* cameras = CameraController::Instance();
    if (cameras == nullptr) {
        engine::Log::Error("MissionSystem: no camera controller for the mission tour");
        EndTour();
        TrySetTutorArrow();
        co_return;
    }
    game->canMove = false;
    const engine::Ref<MissionSystem> self(this);
    for (std::size_t i = 0; i < mission.cameraTargets.size(); ++i) {
        if (tour != tourCount) {
            break; // the mission was claimed during the tour
        }
        if (i >= cameras->tutorCameras.size()) {
            engine::Log::Error("MissionSystem: mission " + std::to_string(player->missionIndex) + " tours " +
                               std::to_string(mission.cameraTargets.size()) +
                               " places but the camera controller has " +
                               std::to_string(cameras->tutorCameras.size()) + " tour cameras");
            break;
        }
        engine::Transform* target = Tagged(mission.cameraTargets[i], "the camera target");
        if (target == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        cameras->GetTutorCamera(index).Follow().Reset(target);
        cameras->SwitchTutorCameraWithDelay(index, 1, 0.1f, [self, index, tour] {
            if (MissionSystem* live = self.Get(); live != nullptr && live->tourCount == tour) {
                live->TutorAction(index);
            }
        });
        co_await engine::WaitForSeconds{2};
    }
    if (tour != tourCount) {
        EndTour();
        co_return; // the next mission's tour owns the cameras now
    }
    cameras->SwitchToFollow(1, 0.5f, [self, tour] {
        MissionSystem* live = self.Get();
        if (live == nullptr) {
            return;
        }
        // A mission finished during its tour keeps the player still until the claim.
        const bool current = live->tourCount == tour && !live->_opened;
        live->EndTour();
        if (current) {
            live->TrySetTutorArrow();
        }
    });
}

// After the last mission the banner says so and leads on to the goals the
// map still holds (ChainGoals.h), the arrow over the pad of the next step.
void MissionSystem::ShowChainDone() {
    _chainDone = true;
    const MissionTitleWindow& title = screen->MissionTitle();
    SetText(title.missionDescriptionText, "All missions done!");
    // No reward is left to show, nor its coin beside it.
    if (engine::Text* reward = title.rewardCountText.Get()) {
        reward->gameObject().SetActive(false);
    }
    SetSprite(title.image, "icon_star");
    if (engine::GameObject* banner = title.window.Get()) {
        banner->SetActive(true);
        engine::Tweens().Scale(banner->transform(), 1, WindowScaleDuration);
    }
    const auto* upgrades = gameObject().scene()->FindObjectOfType<PlayerUpgradeComponent>(true);
    const ZoneFillerComponent* pad = upgrades != nullptr ? upgrades->ZoneFiller.Get() : nullptr;
    _upgradePad.Reset(pad != nullptr        ? &pad->transform()
                      : upgrades != nullptr ? &upgrades->transform()
                                            : nullptr);
    _goal.Reset(nullptr);
    _goalShown = false;
    _goalText.clear();
    _goalName.clear();
    _goalDone = -1;
    _goalTotal = -2;
    FollowNextGoal();
}

void MissionSystem::FollowNextGoal() {
    const std::optional<ChainGoal> goal =
        NextChainGoal(*player, *game, {millUpgradesConfig, &upgradeConfigs, _upgradePad.Get()});
    const int total = goal ? goal->total : -1;
    const bool sameGoal =
        total == _goalTotal && (!goal || (goal->done == _goalDone && goal->name == _goalName));
    if (!sameGoal) {
        _goalName = goal ? goal->name : std::string();
        _goalDone = goal ? goal->done : -1;
        _goalTotal = total;
        std::string text = "every mill, helper and upgrade at the top";
        if (goal) {
            text = "next: ";
            text.append(goal->name).append(" ").append(Progress(goal->done, goal->total));
        }
        if (text != _goalText) {
            _goalText = text;
            const MissionTitleWindow& title = screen->MissionTitle();
            SetText(title.missionCountText, text);
            if (engine::Slider* slider = title.progressSlider.Get()) {
                slider->SetMaxValue(static_cast<float>(goal ? goal->total : 1));
                slider->SetValue(static_cast<float>(goal ? goal->done : 1));
            }
        }
    }
    engine::Transform* next = goal ? goal->target : nullptr;
    if (next == _goal.Get() && _goalShown) {
        return;
    }
    _goalShown = true;
    _goal.Reset(next);
    TutorialArrowComponent* arrow = game->tutorialArrowComponent.Get();
    if (arrow == nullptr) {
        return;
    }
    if (next != nullptr) {
        arrow->SetTarget(next, true, ArrowHeight, ArrowSwitchDistance);
    } else {
        arrow->Deactivate();
    }
}

int MissionSystem::BuildingsStanding() const {
    int built = 0;
    for (const auto& ref : game->buildComponents) {
        if (const BuildComponent* zone = ref.Get()) {
            built += player->buildData.GetObjectData(zone->Type()).IsBuild() ? 1 : 0;
        }
    }
    return built;
}

// Once, as the last reward is claimed: what the chain took.
void MissionSystem::OpenSummary() {
    if (screen->ChainSummary().window.Get() == nullptr) {
        return;
    }
    game->windows.Open(SummaryWindow, [self = engine::Ref<MissionSystem>(this)] {
        if (MissionSystem* live = self.Get()) {
            live->ShowSummary();
        }
    });
}

void MissionSystem::ShowSummary() {
    const ChainSummaryWindow& summary = screen->ChainSummary();
    SetText(summary.timeText, PlayedTime(player->timePlayed));
    SetText(summary.buildingsText, std::to_string(BuildingsStanding()));
    SetText(summary.moneyText, std::to_string(player->moneyEarned));
    if (engine::Button* close = summary.closeButton.Get()) {
        close->interactable = true;
    }
    engine::GameObject& window = *summary.window;
    window.transform().SetLocalScale(engine::Vec3{0});
    window.SetActive(true);
    engine::Tweens().Kill(window.transform());
    engine::Tweens().Scale(window.transform(), 1, WindowScaleDuration);
    screen->DimMap(true, WindowScaleDuration);
    engine::PlaySound("window.open");
}

void MissionSystem::CloseSummary() {
    const ChainSummaryWindow& summary = screen->ChainSummary();
    engine::Button* close = summary.closeButton.Get();
    if (!game->windows.IsShown(SummaryWindow) || (close != nullptr && !close->interactable)) {
        return;
    }
    if (close != nullptr) {
        close->interactable = false;
    }
    screen->DimMap(false, WindowScaleDuration);
    engine::PlaySound("window.close");
    engine::GameObject& window = *summary.window;
    engine::Tweens().Kill(window.transform());
    engine::Tweens()
        .Scale(window.transform(), 0, WindowScaleDuration)
        .OnComplete([self = engine::Ref<MissionSystem>(this)] {
            if (MissionSystem* live = self.Get()) {
                live->game->windows.Closed(SummaryWindow);
            }
        });
}

void MissionSystem::EndTour() {
    ShowTourBars(false);
    game->windows.Closed(TourWindow);
}

// Bars over the top and bottom of the map while a tour holds the stick, so the
// wait reads as the game showing something.
void MissionSystem::ShowTourBars(bool on) {
    engine::GameObject* bars = screen->TourBars();
    if (bars == nullptr) {
        return;
    }
    engine::TweenService& tweens = engine::Tweens();
    for (engine::Transform* bar : bars->transform().children()) {
        tweens.Kill(*bar);
        if (on) {
            bar->SetLocalScale(engine::Vec3{1, 0, 1});
        }
        tweens.Scale(*bar, engine::Vec3{1, on ? 1.0f : 0.0f, 1}, TourBarsDuration);
    }
    if (on) {
        bars->SetActive(true);
    }
}

// Ends a mission's introduction. Movement is given back first, so a mission with no arrow, or with
// a missing target, still lets the player walk.
void MissionSystem::TrySetTutorArrow() {
    game->canMove = true;
    if (_mission == nullptr || _mission->arrowTarget == defaultArrowTag) {
        return;
    }
    TutorialArrowComponent* arrow = game->tutorialArrowComponent.Get();
    engine::Transform* target = Tagged(_mission->arrowTarget, "the arrow target");
    if (arrow == nullptr) {
        engine::Log::Error("MissionSystem: no guide arrow in the scene registry");
        return;
    }
    if (target != nullptr) {
        arrow->SetTarget(target, true, ArrowHeight, ArrowSwitchDistance);
        // The player should see where the arrow leads, not only the arrow.
        if (CameraController* cameras = CameraController::Instance()) {
            cameras->KeepInView(target);
        }
    }
}

// Wire demonstration bound to the third mission (index 2) and to its second and third tour places,
// so reordering missions or cameraTargets changes what it triggers.
void MissionSystem::TutorAction(int cameraIndex) {
    if (!player->wiresTutor || player->missionIndex != 2) {
        return;
    }
    auto& wires = engine::SignalHub::Get<ActivateTutorWire>();
    if (cameraIndex == 1) {
        wires.Dispatch(EObjectType::WaterMill1, true, true);
    } else if (cameraIndex == 2) {
        // Cleared and then saved, so a later take-up of this mission does not repeat the
        // demonstration.
        player->wiresTutor = false;
        wires.Dispatch(EObjectType::Income1, true, false);
        wires.Dispatch(EObjectType::Exchanger1, false, false);
        ConnectFirstIncome(EObjectType::Income1);
        RequestGameSave();
    }
}

// The flag is already cleared by now, so the house takes the connection.
void MissionSystem::ConnectFirstIncome(EObjectType type) {
    // Connects the first live building of this type and stops; empty references are skipped.
    for (const auto& ref : game->incomeComponents) {
        IncomeComponent* income = ref.Get();
        if (income != nullptr && income->ObjectType == type) {
            income->Connect(true);
            return;
        }
    }
    engine::Log::Error("Wire tutorial: no " + EnumName(type) + " building in the scene");
}
