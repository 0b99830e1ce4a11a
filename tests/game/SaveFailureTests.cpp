// Saves that fail during play: the game goes on, the player is told once, and
// the record in memory reaches the store at the first save that works again.
#include "GameTestSupport.h"
#include "StorageFaults.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"

#include <functional>
#include <glm/geometric.hpp>

namespace {

using testsupport::ScopedStorageFault;
using testsupport::StorageFault;

// Mining is what makes the saves here: three pieces of wood must give at least three failed writes
// while the fault is on.
class SaveFailure : public GameTest {
protected:
    static int Wood() { return Player().resourcesData.GetRes(EResourceType::Tree).Res(); }
    // Stands the player by the grove next to the start until `wood` is carried.
    static void MineUntil(engine::World& world, int wood) {
        const engine::Vec3 grove{-8, 0, 9};
        // Steers anew each frame: beyond 2.2 units from the grove the stick points at it, closer
        // in it is centred and the player stands. normalize is thus never given a zero vector.
        // After 3600 frames, one minute of play, the loop gives up and the caller's check of the
        // wood fails.
        for (int frame = 0; frame < 60 * 60 && Wood() < wood; ++frame) {
            const engine::Vec3 p = Game().playerComponent->transform().position();
            const engine::Vec2 to{grove.x - p.x, grove.z - p.z};
            world.input().SetStick(glm::length(to) > 2.2f ? glm::normalize(to) : engine::Vec2{0, 0});
            world.Tick(1.0f / 60);
        }
        world.input().SetStick({0, 0});
    }
};

// Returns every match among the root objects, so a test can tell one notice from a repeated one.
std::vector<engine::GameObject*> Notices(engine::World& world) {
    std::vector<engine::GameObject*> found;
    for (engine::Transform* root : world.scene().rootTransforms()) {
        if (root->gameObject().name == "Notice") {
            found.push_back(&root->gameObject());
        }
    }
    return found;
}

TEST_F(SaveFailure, PlayGoesOnThePlayerIsToldOnceAndTheNextGoodSaveKeepsEverything) {
    int inMemory = 0;
    {
        engine::World world;
        LoadMainScene(world);
        Run(world, 1);
        // On the disk before the disk fills.
        engine::PreferenceStore::Current().Flush();
        const std::string before = engine::PreferenceStore::Current().GetString("saveKey");
        {
            ScopedStorageFault full(StorageFault::DiskFull);
            MineUntil(world, 3);
            ASSERT_EQ(Wood(), 3) << "mining stopped when its saves failed";
            // The last frame's saves are still on their way to the disk.
            engine::PreferenceStore::Current().Flush();
            // The saves of one frame are one write.
            EXPECT_GE(engine::PreferenceStore::Current().WriteFailures(), 2);
            const auto notices = Notices(world);
            ASSERT_EQ(notices.size(), 1u);
            const auto* text = notices[0]->GetComponentInChildren<engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, "Progress cannot be saved: the disk is full.");
            EXPECT_EQ(engine::PreferenceStore::Current().GetString("saveKey"), before);
        }
        MineUntil(world, 5);
        inMemory = Wood();
        ASSERT_EQ(inMemory, 5);
        EXPECT_EQ(Notices(world).size(), 1u) << "told again";
        Run(world, 9);
        EXPECT_TRUE(Notices(world).empty()) << "the notice stays";
    }
    engine::SignalHub::Reset();
    engine::World world;
    LoadMainScene(world);
    EXPECT_EQ(Wood(), inMemory);
}

} // namespace
