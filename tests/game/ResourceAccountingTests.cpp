/*
 * Checks how a gain signal turns into flying icons and, after a delay, into a credited amount.
 * Gain dispatches the signal, the AddResourceSystem found during setup puts icons under the HUD's
 * fly parent, and ticking the world moves them and applies the credit. Icons can be inspected
 * right after the signal, while the amount needs ticks first.
 */
#include "ResourcesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "model/GameSignals.h"
#include "player/PlayerComponent.h"
#include "resources/AddResourceSystem.h"

namespace {

class ResourceAccounting : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        LoadMainScene(world);
        Run(world, 0.2f); // past the first-launch save
        system = world.scene().FindObjectOfType<AddResourceSystem>();
        ASSERT_NE(system, nullptr);
    }

    // The energy flag travels beside the data, so an energy gain still names Money as its type.
    // The energy test relies on this to show that nothing is credited even then.
    void Gain(int amount, bool isEnergy = false, bool isWorldPos = true, engine::Vec3 at = {0, 0, 5}) {
        engine::SignalHub::Get<AddResourceSignal>().Dispatch(
            ResourceAddData(at, amount, EResourceType::Money, isWorldPos, true,
                            engine::Ref<engine::Transform>(TheHud(world).FlyParent())),
            isEnergy);
    }

    std::vector<engine::GameObject*> Icons() {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : TheHud(world).FlyParent()->children()) {
            if (child->gameObject().activeSelf()) {
                out.push_back(&child->gameObject());
            }
        }
        return out;
    }

    engine::World world;
    AddResourceSystem* system = nullptr;
};

TEST_F(ResourceAccounting, IconCountIsTheDrawnValueRoundedUp) {
    system->minFlyValue = system->maxFlyValue = 5;
    Gain(1);
    EXPECT_EQ(Icons().size(), 5u);
    Run(world, 1.0f);
    EXPECT_TRUE(Icons().empty()); // back in the pool

    system->minFlyValue = 2.2f;
    system->maxFlyValue = 3.7f;
    // Draws from 2.2 to 3 round up to 3 and larger ones to 4. The second between rounds lets the
    // icons leave, so each count starts from none.
    for (int i = 0; i < 8; ++i) {
        Gain(1);
        const size_t n = Icons().size();
        EXPECT_TRUE(n == 3 || n == 4) << n;
        Run(world, 1.0f);
    }
    system->minFlyValue = system->maxFlyValue = 0;
    Gain(1);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ResourceAccounting, MoneyArrivesInOneStepAfterTheDelayAndIsSaved) {
    int saves = 0;
    Corvel::Bootstrap::Instance()->SaveEvent.Subscribe([&saves] { ++saves; });
    int frames = 0;
    Gain(120);
    // Read after the dispatch, so a save made by the signal itself is not taken for the one that
    // follows the credit.
    const int before = saves;
    while (Count(EResourceType::Money) == 0 && frames < 120) {
        world.Tick(1.0f / 60);
        ++frames;
        if (Count(EResourceType::Money) == 0) {
            EXPECT_EQ(saves, before);
        }
    }
    EXPECT_EQ(Count(EResourceType::Money), 120);
    // 38 frames make 0.633 s, 39 make 0.65 s.
    EXPECT_EQ(frames, 39); // the first frame at least 0.65 s after the signal
    EXPECT_EQ(saves, before + 1);
    EXPECT_EQ(TheHud(world).FindHolder(EResourceType::Money)->text->text, "120");

    // The first gain already passes the ceiling. Adding the second to 9,999,999 gives
    // 2,157,482,999, above an int's limit of 2,147,483,647, so the sum has to be bounded without
    // wrapping first.
    SetCount(EResourceType::Money, 9'999'990);
    Gain(120);
    Gain(2'147'483'000); // would wrap an int
    Run(world, 0.7f);
    EXPECT_EQ(Count(EResourceType::Money), 9'999'999);
}

TEST_F(ResourceAccounting, EnergyGainsFlyToTheEnergyDisplayAndCreditNothing) {
    system->minFlyValue = system->maxFlyValue = 2;
    Gain(7, true);
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->GetComponent<engine::Image>()->sprite, system->energySprite);
    Run(world, 0.6f);
    const engine::Vec2 target =
        TheHud(world).EnergyPos()->gameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
    for (engine::GameObject* icon : icons) {
        const engine::Vec2 at = icon->GetComponent<engine::RectTransform>()->ScreenPosition();
        EXPECT_NEAR(glm::length(at - target), 0, 1.0f);
    }
    // This takes the run to 1.6 s, well past the 0.65 s at which money would have been credited.
    Run(world, 1.0f);
    for (EResourceType type : AllResourceTypes) {
        EXPECT_EQ(Count(type), 0);
    }
}

TEST_F(ResourceAccounting, AScreenPointGainStartsItsIconsThereUnprojected) {
    system->minFlyValue = system->maxFlyValue = 3;
    // With isWorldPos false the point is already in screen pixels and must reach the icons as
    // given, without going through the camera.
    Gain(50, false, false, {300, 400, 0});
    for (engine::GameObject* icon : Icons()) {
        const engine::Vec2 at = icon->GetComponent<engine::RectTransform>()->ScreenPosition();
        EXPECT_NEAR(at.x, 300, 1e-3f);
        EXPECT_NEAR(at.y, 400, 1e-3f);
        EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "icon_money");
    }
    Run(world, 0.7f);
    EXPECT_EQ(Count(EResourceType::Money), 50);
}

} // namespace
