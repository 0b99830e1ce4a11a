#pragma once
// Shared set-up for the game tests: every content type registered, a private
// data directory and preference store, and fresh signals and analytics.
#include "engine/core/World.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Corvel {
class PlayerData;
class GameData;
} // namespace Corvel

void RegisterAllGameTypesForTests();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the shipped scene and runs `frames` frames of 1/60 s.
    void LoadMainScene(engine::World& world, int frames = 2);
    static void Run(engine::World& world, float seconds);

    static Corvel::PlayerData& Player();
    static Corvel::GameData& Game();

    std::filesystem::path dataDir;
};
