#include "ProgressionTestScene.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "progression/tutorial/TutorialNode.h"
#include "progression/tutorial/TutorialSystem.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Snippets::Tutorial::TutorialData;
using Snippets::Tutorial::TutorialDataController;
using Snippets::Tutorial::TutorialNode;
using Snippets::Tutorial::TutorialSystem;
using Tutorial = ProgressionTest;

// Returns the raw text, so the tests also fix the exact JSON that is written.
std::string Stored() {
    return engine::PreferenceStore::Current().GetString(TutorialDataController::saveKey);
}

// A runner over freshly made nodes (steps hold run state, so each world gets its own).
TutorialSystem& Runner(engine::World& world, const std::vector<std::pair<std::string, json>>& nodes) {
    // The nodes run in the order given. The runner keeps pointers to assets held by this world's
    // content, so it is of no use beyond that world. Starting it is left to the caller through
    // Begin().
    auto& runner = world.scene().CreateObject("Tutorial").AddComponent<TutorialSystem>();
    for (const auto& [key, steps] : nodes) {
        runner.nodes.push_back(&world.content().GetAsset<TutorialNode>(
            world.content().AddAsset({{"type", "TutorialNode"}, {"id", key}, {"steps", steps}}, "test").id));
    }
    return runner;
}

json Steps(std::initializer_list<const char*> kinds) {
    // Starting from an explicit array keeps an empty list of kinds an array and not a JSON null.
    // Steps({"TestStep3"}) gives [{"type":"TestStep3"}].
    json steps = json::array();
    for (const char* kind : kinds) {
        steps.push_back({{"type", kind}});
    }
    return steps;
}

TEST_F(Tutorial, NodesRunInOrderAndAreStoredAsTheyFinish) {
    {
        engine::World world;
        TutorialSystem& runner =
            Runner(world, {{"First", Steps({"TestStep3"})}, {"Second", Steps({"TestStep3"})}});
        runner.Begin();
        // A frame without input leaves the first node current, so its step does wait for the key.
        world.Tick(1.0f / 60);
        EXPECT_EQ(runner.Node()->Key(), "First");
        world.input().PressKey(engine::Key::Space);
        // One tick finishes one node: the second becomes current in this frame but completes in
        // the next, although the key is down throughout.
        world.Tick(1.0f / 60);
        EXPECT_EQ(Stored(), R"({"CompletedNodes":["First"]})");
        EXPECT_EQ(runner.Node()->Key(), "Second"); // begins at once
        EXPECT_TRUE(runner.ShouldUpdate());
        world.Tick(1.0f / 60); // still held
        EXPECT_EQ(Stored(), R"({"CompletedNodes":["First","Second"]})");
        EXPECT_FALSE(runner.ShouldUpdate());
    }
    // The store still lists both nodes, so this runner has nothing left to do: Node() is null and
    // no step is logged as beginning. The capture is opened before Begin() in order to hear its
    // messages.
    engine::World world;
    engine::LogCapture capture;
    TutorialSystem& runner =
        Runner(world, {{"First", Steps({"TestStep3"})}, {"Second", Steps({"TestStep3"})}});
    runner.Begin();
    EXPECT_TRUE(capture.Contains("Tutorial passed"));
    EXPECT_EQ(runner.Node(), nullptr);
    EXPECT_FALSE(capture.Contains("begins"));
}

TEST_F(Tutorial, MissionStepHoldsItsNodeAndAHalfDoneNodeStartsOver) {
    // The store is not cleared between the runs. The second still starts at step 0, because
    // progress is stored by whole nodes and "Intro" never finishes.
    for (int run = 0; run < 2; ++run) {
        engine::World world;
        TutorialSystem& runner =
            Runner(world, {{"Intro", Steps({"TestStep3", "MissionStep"})}, {"Later", Steps({"TestStep1"})}});
        runner.Begin();
        EXPECT_EQ(runner.StepIndex(), 0) << run;
        // The key completes the first step. Neither input completes MissionStep, so the index
        // stays at 1 over the further ticks.
        world.input().PressKey(engine::Key::Space);
        world.input().PressPointer(0);
        world.Tick(1.0f / 60);
        world.Tick(1.0f / 60);
        world.Tick(1.0f / 60);
        EXPECT_EQ(runner.Node()->Key(), "Intro");
        EXPECT_EQ(runner.StepIndex(), 1);
        EXPECT_FALSE(engine::PreferenceStore::Current().HasKey(TutorialDataController::saveKey));
    }
}

TEST_F(Tutorial, DamagedStoredProgressIsKeptAsideAndWhatCanBeReadIsUsed) {
    struct Case {
        const char* text;
        std::vector<std::string> readable;
    };
    // Only the last case has anything to salvage: "A" is kept, while 7 and null are dropped for
    // not being strings.
    const std::vector<Case> cases = {
        {"", {}},
        {"{\"CompletedNodes\": [\"A\"", {}},
        {"[\"A\"]", {}},
        {"{\"CompletedNodes\": \"A\"}", {}},
        {"{\"CompletedNodes\": [\"A\", 7, null]}", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::PreferenceStore& store = engine::PreferenceStore::Current();
        store.DeleteAll();
        store.SetString(TutorialDataController::saveKey, c.text);
        // Opened anew in each case, and before the controller, so the count covers the errors of
        // this case alone.
        engine::LogCapture capture;
        TutorialDataController controller;
        EXPECT_EQ(controller.CompletedNodes(), c.readable);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        // The readable part is written back, so the next launch reads it quietly
        // and keeps nothing aside again.
        EXPECT_EQ(store.GetString(TutorialDataController::saveKey),
                  TutorialDataController::ToJson(TutorialData{c.readable}));
        EXPECT_EQ(TutorialDataController().CompletedNodes(), c.readable);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        // One key holds the repaired record and the other the damaged text. Had the second
        // controller set something aside again, there would be three.
        EXPECT_EQ(store.Keys().size(), 2u);
        // The damaged text survives under its own key, even after the next save.
        controller.CompleteNode("B");
        const std::string error = capture.Texts(engine::LogLevel::Error).front();
        // The full name of the key is known only from the error message, where it stands in
        // quotes. The position found is that of the opening quote, so the name starts one further
        // on and runs up to the next quote. Without the assertion below, a failed search would
        // wrap round to position 0.
        const auto open = error.find("\"TutorialDataController.damaged.");
        ASSERT_NE(open, std::string::npos);
        const std::string aside = error.substr(open + 1, error.find('"', open + 1) - open - 1);
        EXPECT_TRUE(store.HasKey(aside));
        EXPECT_EQ(store.GetString(aside), c.text);
        EXPECT_TRUE(controller.HasKey("B"));
    }
    engine::PreferenceStore::Current().SetInt(TutorialDataController::saveKey, 3);
    engine::LogCapture capture;
    EXPECT_TRUE(TutorialDataController().CompletedNodes().empty()); // an integer is damaged too
    // A well-formed record is read quietly.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    // The capture is still the one that heard the integer case, so a count that stays at 1 means
    // this read logged no error.
    engine::PreferenceStore::Current().SetString(TutorialDataController::saveKey,
                                                 R"({"CompletedNodes":["X"]})");
    EXPECT_TRUE(TutorialDataController().HasKey("X"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST_F(Tutorial, ResetForgetsTheCompletedNodesWithoutSaving) {
    engine::PreferenceStore::Current().SetString(TutorialDataController::saveKey,
                                                 R"({"CompletedNodes":["X"]})");
    TutorialDataController controller;
    controller.CompleteNode("Y");
    controller.Reset();
    EXPECT_FALSE(controller.HasKey("X"));
    EXPECT_FALSE(controller.HasKey("Y"));
    EXPECT_TRUE(controller.CompletedNodes().empty());
    EXPECT_EQ(Stored(), R"({"CompletedNodes":["X","Y"]})");
    controller.CompleteNode("Z"); // the next save writes what is left
    EXPECT_EQ(Stored(), R"({"CompletedNodes":["Z"]})");
}

// Copies kept aside never overwrite one another, even within one second.
TEST_F(Tutorial, EveryDamagedTextKeptAsideSurvives) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.DeleteAll();
    // Earlier copies under the keys this second (or a neighbour) would take.
    const long long now = static_cast<long long>(std::time(nullptr));
    std::vector<std::pair<std::string, std::string>> earlier;
    for (long long second = now - 1; second <= now + 2; ++second) {
        earlier.emplace_back(std::string(TutorialDataController::saveKey) + ".damaged." +
                                 std::to_string(second),
                             "earlier copy " + std::to_string(second));
        store.SetString(earlier.back().first, earlier.back().second);
    }
    for (const char* damaged : {"{\"CompletedNodes\": 4}", "not json"}) {
        store.SetString(TutorialDataController::saveKey, damaged);
        engine::LogCapture capture;
        TutorialDataController controller;
        const std::string error = capture.Texts(engine::LogLevel::Error).front();
        const auto open = error.find("\"TutorialDataController.damaged.");
        ASSERT_NE(open, std::string::npos) << error;
        const std::string aside = error.substr(open + 1, error.find('"', open + 1) - open - 1);
        EXPECT_EQ(store.GetString(aside), damaged);
    }
    for (const auto& [key, text] : earlier) {
        EXPECT_EQ(store.GetString(key), text) << key;
    }
    EXPECT_EQ(store.Keys().size(), earlier.size() + 3); // both new copies, and the record itself
}

TEST_F(Tutorial, StartsShortlyAfterTheGameBegins) {
    engine::World world;
    engine::LogCapture capture;
    LoadScene(world);
    // Brackets the start between 0.7 and 0.9 seconds of play, without fixing the exact frame.
    Run(world, 0.7f);
    EXPECT_FALSE(capture.Contains("Tutorial step MissionStep begins"));
    Run(world, 0.2f);
    EXPECT_TRUE(capture.Contains("Tutorial step MissionStep begins"));
    // A step of an unknown type is refused when the asset is added, before any runner could reach
    // it.
    EXPECT_THROW(
        world.content().AddAsset(
            json{{"type", "TutorialNode"}, {"id", "Bad"}, {"steps", {{{"type", "NoSuchStep"}}}}}, "test"),
        engine::ContentError);
}

} // namespace
