#pragma once
// Stand-ins for the game's shared types, recording systems and a world with
// a temporary preference store, shared by the framework tests.
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/GameSystem.h"
#include "framework/GameTypeBinding.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SystemRegistry.h"
#include "framework/UIManager.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Corvel {

// A field added here has to go into both serialize and operator==, or the tests that compare a
// reloaded record with the saved one would miss its loss.
class PlayerData : public engine::Object {
public:
    // A fresh record starts at 10, so two start-ups that each add one and save end at 12.
    int coins = 10;
    std::vector<int> levels{1};
    std::string name = "fresh";

    template <class A> void serialize(A& ar, std::uint32_t) { ar(coins, levels, name); }
    bool operator==(const PlayerData& o) const {
        return coins == o.coins && levels == o.levels && name == o.name;
    }
};

class GameData : public engine::Object {
public:
    int registered = 0;
};

class GameConfig : public engine::Asset {};

} // namespace Corvel

namespace fwtest {

using Corvel::GameStateID;

// Every hook call of the recording systems, as "object:Hook".
inline std::vector<std::string>& Journal() {
    // Built on first use; because the function is inline, all source files that include this
    // header share the one vector.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Corvel::GameSystem {
public:
    void OnGameStart() override { Note("GameStart"); }
    void OnStateEnter() override { Note("Enter"); }
    void OnInit() override { Note("Init"); }
    void OnUpdate() override { Note("Update"); }
    void OnLateUpdate() override { Note("LateUpdate"); }
    void OnFixedUpdate() override { Note("FixedUpdate"); }
    void OnCustomTick() override { Note("CustomTick"); }
    void OnStateExit() override { Note("Exit"); }
    void OnGameEnd() override { Note("GameEnd"); }

    Corvel::PlayerData* Player() const { return player; }
    const Corvel::GameConfig* Config() const { return config; }
    Corvel::GameData* Game() const { return game; }

protected:
    // The object's name comes first, so OnInit on an object called "P" adds "P:Init".
    void Note(const char* hook) { Journal().push_back(gameObject().name + ":" + hook); }
};

// Distinct classes, since a scene holds one system per class.
template <int N> class Rec : public Recorder {};

class InitOnly : public Corvel::GameSystem {
public:
    void OnInit() override { Journal().push_back(gameObject().name + ":Init"); }
};

// Journal entries of one kind ("Update", "Init"...), in order.
inline std::vector<std::string> Calls(const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        // The size check keeps the index of the colon from wrapping below zero. The colon check
        // tells hooks with a common ending apart: "P:LateUpdate" ends in "Update", but the
        // character before that is 'e', so it is not counted.
        if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
            e[e.size() - hook.size() - 1] == ':') {
            out.push_back(e);
        }
    }
    return out;
}

class FrameworkTest : public ::testing::Test {
protected:
    explicit FrameworkTest(engine::WorldOptions options = {}) : world(options) {
        Journal().clear();
        Corvel::BindGameTypes<Corvel::PlayerData, Corvel::GameData, Corvel::GameConfig>();
        Corvel::RegisterFrameworkTypes();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::PreferenceStore>(StorePath()));
    }
    // The path is worked out without deleting anything, then the store is let go, and its files
    // are removed last. The world is a member, so it is destroyed after this body has run.
    ~FrameworkTest() override {
        const std::filesystem::path path = StorePath(false);
        engine::PreferenceStore::SetCurrent(nullptr);
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path.string() + suffix, ignored);
        }
    }

    // A fresh file unless `fresh` is false.
    static std::filesystem::path StorePath(bool fresh = true) {
        // Null outside a running test, so StorePath may be called from the fixture's constructor,
        // destructor or test body, but not from static set-up.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto dir = std::filesystem::temp_directory_path() / "millstead_fw_tests";
        std::filesystem::create_directories(dir);
        // The process id keeps runs of other checkouts on this machine apart.
        auto path = dir / (std::string(info->test_suite_name()) + "." + info->name() + "." +
                           std::to_string(getpid()) + ".sqlite");
        // SQLite keeps its write-ahead log and shared memory in these side files; they go with the
        // database so that a new one does not meet an old log.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (fresh) {
                std::filesystem::remove(path.string() + suffix);
            }
        }
        return path;
    }

    // A bootstrap with the state, player-data and injection installers.
    Corvel::Bootstrap& MakeBootstrap(std::vector<GameStateID> launch) {
        auto& o = world.scene().CreateObject("Bootstrap");
        auto& b = o.AddComponent<Corvel::Bootstrap>();
        auto& states = o.AddComponent<Corvel::GameStateInstaller>();
        // Makes the installer launch the given list instead of its single firstGameState.
        states.useArray = true;
        states.gameStatesOrder = std::move(launch);
        o.AddComponent<Corvel::PlayerDataInstaller>();
        o.AddComponent<Corvel::InjectionsInstaller>();
        return b;
    }

    Corvel::GameStateComponent& MakeState(GameStateID id, engine::Transform* parent = nullptr) {
        auto& o = world.scene().CreateObject("State" + Corvel::ToString(id), parent);
        auto& c = o.AddComponent<Corvel::GameStateComponent>();
        c.id = id;
        return c;
    }

    template <class T> T& AddSystemObject(const std::string& name, engine::Component& under) {
        auto& o = world.scene().CreateObject(name, &under.transform());
        return Corvel::AddSystem<T>(o);
    }

    void Frame(float dt = 1.0f / 60) { world.Tick(dt); }

    // Declared before the world, so the capture is already listening while the world is built and
    // still there while it is destroyed.
    engine::LogCapture log;
    engine::World world;
};

} // namespace fwtest
