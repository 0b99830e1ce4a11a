// Kill -9 during heavy saving: the game is started from the saved progress,
// saves many times a second, and dies at a random instant; every save but
// those of its last frame (still on their way to the disk) must be in the
// store at the next start, readable and whole.
// MILLSTEAD_CRASH_TRIALS raises the number of kills (200 by default).
#include "GameTestSupport.h"
#include "engine/records/Base64.h"
#include "engine/records/BinaryRecord.h"
#include "engine/records/RecordSeal.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "framework/Bootstrap.h"
#include "framework/UIManager.h"
#include "interface/CheatsSystem.h"
#include "interface/GameUIScreen.h"
#include "model/PlayerData.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using CrashTest = GameTest;

int Trials() {
    const char* text = std::getenv("MILLSTEAD_CRASH_TRIALS");
    const int wanted = text != nullptr ? std::atoi(text) : 0;
    return wanted > 0 ? wanted : 200;
}

// The child: the game's start-up (which loads what the last child left) and
// then a save every other frame through the debug cheats. After each frame
// the money it holds goes down the pipe: once a later frame has saved again,
// it has been committed.
[[noreturn]] void PlayAndSave(engine::World& world, int report) {
    try {
        for (int frame = 0;; ++frame) {
            if (frame % 2 == 0) {
                world.input().PressKey(engine::Key::Space);
            } else {
                world.input().ReleaseKey(engine::Key::Space);
            }
            world.Tick(1.0f / 60);
            auto* bootstrap = Corvel::Bootstrap::Instance();
            if (bootstrap == nullptr || bootstrap->PlayerData() == nullptr ||
                engine::PreferenceStore::Current().WriteFailures() > 0) {
                continue;
            }
            const int money = bootstrap->PlayerData()->resourcesData.GetRes(EResourceType::Money).Res();
            if (write(report, &money, sizeof money) != static_cast<ssize_t>(sizeof money)) {
                _exit(4);
            }
        }
    } catch (...) {
        _exit(3);
    }
}

TEST_F(CrashTest, KilledWhileSavingLosesNothingCommitted) {
    engine::World world;
    LoadMainScene(world, 0); // content loaded once; every child starts the game from here
    for (CheatsSystem* cheats : world.scene().FindObjectsOfType<CheatsSystem>(true)) {
        cheats->activate = true;
    }
    // Nothing of SQLite may cross a fork: each child opens the store itself.
    engine::PreferenceStore::SetCurrent(nullptr);

    std::mt19937 random(12);
    std::uniform_int_distribution<int> instant(0, 40'000); // microseconds
    const int trials = Trials();
    int committed = 0; // the most money any child reported as saved
    int killedAfterSaves = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            PlayAndSave(world, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // One kill in five lands during the start-up (loading, repairs, the
        // first-launch save); the others while it saves, after its first save.
        int first = -1;
        if (trial % 5 != 0) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (poll(&ready, 1, 10'000) == 1 && read(pipeEnds[0], &first, sizeof first) != sizeof first) {
                first = -1;
            }
        }
        usleep(static_cast<useconds_t>(instant(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child ended by itself (exit "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        // The money before the last rise: the saves of the last frame that
        // saved may still have been on their way (every rise is saved in its frame).
        int reported = -1;
        int last = first;
        for (int value = 0; read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) {
            if (value != last) {
                reported = last;
                last = value;
            }
        }
        close(pipeEnds[0]);
        committed = std::max(committed, reported);
        if (last >= 0) {
            ++killedAfterSaves;
        }

        // The next start: the store opens (it checks itself), the record reads
        // whole, and it holds at least what was committed.
        {
            engine::PreferenceStore store(dataDir / "prefs.sqlite");
            for (const std::string& key : store.Keys()) {
                ASSERT_EQ(key.find(".damaged."), std::string::npos) << "trial " << trial << ": " << key;
            }
            if (committed == 0) {
                continue;
            }
            ASSERT_TRUE(store.HasKey("saveKey")) << "trial " << trial;
            PlayerData loaded;
            ASSERT_NO_THROW(engine::DecodeRecordInto(
                engine::UnsealRecord(engine::DecodeBase64(store.GetString("saveKey"))), loaded))
                << "trial " << trial;
            ASSERT_GE(loaded.resourcesData.GetRes(EResourceType::Money).Res(), committed)
                << "trial " << trial;
        }
    }
    // Most kills land in the middle of saving, not before the first save.
    EXPECT_GE(killedAfterSaves, trials * 3 / 4);
    std::printf("crash test: %d kills, %d after saves, %d money committed\n", trials, killedAfterSaves,
                committed);
}

// Killed a moment after a claim, while the reward's icons still fly: the
// saved record never holds the next mission without the reward, and the
// counter on screen had not risen yet (it rises as the icons land).
TEST_F(CrashTest, KilledRightAfterAClaimKeepsTheReward) {
    SaveProgress([](PlayerData& player) {
        player.missionIndex = 0;
        player.resourcesData.GetRes(EResourceType::Tree).SetRes(10); // the first mission is done
        player.resourcesData.GetRes(EResourceType::Money).SetRes(7);
    });
    engine::PreferenceStore::SetCurrent(nullptr);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // {reward, money on screen at the kill}, or {-1, -1} when no claim could be made.
        int report[2] = {-1, -1};
        try {
            auto world = Start();
            auto& hud = *Corvel::UIManager::GetUIScreen<GameUIScreen>();
            const MissionSystem* missions = world->scene().FindObjectsOfType<MissionSystem>(true).at(0);
            if (RunUntil(
                    *world, [&] { return hud.MissionWindow().claimButton->interactable; }, 5)) {
                hud.MissionWindow().claimButton->Click();
                Run(*world, 0.2f); // the money is credited 0.65 s after the claim
                // Nothing saved since the claim's frame; the writer may still be
                // at it on a loaded machine: the kill comes once it is done.
                engine::PreferenceStore::Current().Flush();
                report[0] = missions->missionsConfig->missions.at(0).rewardCount;
                report[1] = Player().resourcesData.GetRes(EResourceType::Money).Res();
            }
        } catch (...) {
        }
        if (write(pipeEnds[1], report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            _exit(4);
        }
        kill(getpid(), SIGKILL);
    }
    close(pipeEnds[1]);
    int report[2] = {-1, -1};
    ASSERT_EQ(read(pipeEnds[0], report, sizeof report), static_cast<ssize_t>(sizeof report));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(report[0], 0) << "the reward window never offered a claim";
    EXPECT_EQ(report[1], 7) << "the counter rose before the icons landed";

    engine::PreferenceStore store(dataDir / "prefs.sqlite");
    PlayerData saved;
    engine::DecodeRecordInto(engine::UnsealRecord(engine::DecodeBase64(store.GetString("saveKey"))), saved);
    EXPECT_EQ(saved.missionIndex, 1);
    EXPECT_EQ(saved.resourcesData.GetRes(EResourceType::Money).Res(), 7 + report[0]);
}

} // namespace
