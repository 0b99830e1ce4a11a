#pragma once
// Runs the mission chain: one mission at a time in the HUD banner, progress
// from the player's mission reports, a reward window with a claim, camera
// tours and the guide arrow for each new mission. Progress lives in the
// player data so a restart takes the mission up again where it was.
#include "engine/core/Routine.h"
#include "engine/signals/Signal.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

#include <string>
#include <vector>

class MillUpgradesConfig;
class MissionsConfig;
class UpgradeConfig;
struct MissionObject;

class MissionSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    // A mission whose arrow target equals this shows no arrow.
    std::string defaultArrowTag;
    const MissionsConfig* missionsConfig = nullptr;
    // The goals after the chain: how far mills and player upgrades go. Optional.
    const MillUpgradesConfig* millUpgradesConfig = nullptr;
    std::vector<const UpgradeConfig*> upgradeConfigs;

    void OnInit() override;
    // A build mission's banner follows its pad's payment.
    void OnUpdate() override;

    const MissionObject* CurrentMission() const { return _mission; }
    bool Subscribed() const { return _subscribed; }
    bool RewardOpen() const { return _opened; }

    template <class F> static void Fields(F& f) {
        f("defaultArrowTag", &MissionSystem::defaultArrowTag);
        f("missionsConfig", &MissionSystem::missionsConfig);
        f("millUpgradesConfig", &MissionSystem::millUpgradesConfig);
        f("upgradeConfigs", &MissionSystem::upgradeConfigs);
    }

private:
    // Takes up the mission at missionIndex, or ends the chain past the last.
    void TryGetMission();
    void ReportMissionStart();
    // The banner's texts, slider and icon for the mission taken up.
    void PrepareBanner();
    void RevealBanner();
    // Shares what the mission spends or counts (GameData::missionResources).
    void ShareMissionResources();
    // The tour in its turn of the window queue, or the arrow at once without one.
    void StartTour();
    void EndChain();
    // "value/count", and for a build mission the pad's "paid/price" beside it.
    std::string CountText(int value);
    bool TryCompleteMission();
    void CheckMissionProgress(EMissionType type);
    void CompleteMission();
    // Fills and opens the reward window once it owns the screen.
    void ShowRewardWindow();
    void Claim();
    void Subscribe();
    void Unsubscribe();
    engine::Routine CameraMovement(int tour);
    void EndTour();
    void ShowChainDone();
    void FollowNextGoal();
    void OpenSummary();
    void ShowSummary();
    void CloseSummary();
    int BuildingsStanding() const;
    void ShowTourBars(bool on);
    void TrySetTutorArrow();
    void TutorAction(int cameraIndex);
    void ConnectFirstIncome(EObjectType type);
    engine::Transform* Tagged(const std::string& tag, const char* what) const;

    const MissionObject* _mission = nullptr;
    bool _subscribed = false;
    bool _opened = false;
    engine::ListenerId listener;
    // Bumped on each take-up, so a tour that outlives its mission does not
    // steer the next one.
    int tourCount = 0;
    int _shownPaid = -1;
    bool _chainDone = false;
    bool _goalShown = false;
    engine::Ref<engine::Transform> _goal;
    // The goal's text as shown, so it is written only when it changes, and
    // the goal it was made of (no goal: a total of -1; none made yet: -2), so
    // it is made only then.
    std::string _goalText;
    std::string _goalName;
    int _goalDone = -1;
    int _goalTotal = -2;
    engine::Ref<engine::Transform> _upgradePad;
};
