/*
 * Exercises a pile of resource pieces in a world with no scene loaded: slot layout, growth,
 * pushing, taking back and filling from a template. Capacity lays out the slots whether or not
 * pieces stand in them, and the order of the item list decides which slot a piece gets and which
 * piece leaves first. Piles from MakePile add their change events to one shared counter, which the
 * tests compare with the calls they made.
 */
#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "resources/ResourceComponent.h"
#include "resources/StackComponent.h"

namespace {

class ResourceStack : public GameTest {
protected:
    StackComponent& MakePile(int capacity) {
        auto& pile = world.scene().CreateObject("Pile").AddComponent<StackComponent>();
        pile.SetCapacity(capacity);
        // Subscribed after the capacity is set, so the counter covers only what the test does to
        // the pile.
        pile.OnStackChanged.Subscribe([this] { ++changes; });
        return pile;
    }
    ResourceComponent& MakePiece(const std::string& name) {
        return world.scene().CreateObject(name).AddComponent<ResourceComponent>();
    }

    engine::World world;
    int changes = 0;
};

TEST_F(ResourceStack, SlotsFillRowsThenRowsThenLayers) {
    StackComponent& pile = MakePile(17);
    // A row holds four slots 0.5 apart along x, a layer holds four rows 0.5 apart along z, and
    // layers lie 0.2 apart in height. Slot 15 is therefore the last of the last row at (1.5, 0,
    // 1.5), and slot 16 opens the second layer at (0, 0.2, 0).
    const std::pair<int, engine::Vec3> expected[] = {
        {0, {0, 0, 0}}, {3, {1.5f, 0, 0}}, {4, {0, 0, 0.5f}}, {15, {1.5f, 0, 1.5f}}, {16, {0, 0.2f, 0}}};
    ASSERT_EQ(pile.Slots().size(), 17u);
    for (const auto& [slot, position] : expected) {
        const engine::Vec3 got = pile.Slots()[static_cast<size_t>(slot)].Position;
        EXPECT_NEAR(got.x, position.x, 1e-5f) << slot;
        EXPECT_NEAR(got.y, position.y, 1e-5f) << slot;
        EXPECT_NEAR(got.z, position.z, 1e-5f) << slot;
    }
    // Lowering keeps the slots; IncreaseStack appends the difference to the
    // old capacity, continuing the same layout.
    pile.SetCapacity(2);
    // With the capacity lowered to 2, raising it to 4 adds two slots to the 17 kept, which makes
    // 19. Slot 17 follows slot 16 in the second layer, at x 0.5 and y 0.2.
    pile.IncreaseStack(4);
    ASSERT_EQ(pile.Slots().size(), 19u);
    EXPECT_NEAR(pile.Slots()[17].Position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(pile.Slots()[17].Position.y, 0.2f, 1e-5f);
}

TEST_F(ResourceStack, APileWithoutCapacityAtStartGetsSlotsLaterFromTheOrigin) {
    for (bool increase : {false, true}) {
        StackComponent& pile = MakePile(0);
        // The tick lets the component start with capacity 0, so its slots have to come from the
        // later call and not from startup.
        world.Tick(1.0f / 60);
        EXPECT_TRUE(pile.Slots().empty());
        increase ? pile.IncreaseStack(3) : pile.SetCapacity(3);
        ASSERT_EQ(pile.Slots().size(), 3u) << increase;
        EXPECT_EQ(pile.Slots()[0].Position, engine::Vec3(0));
        EXPECT_EQ(pile.Capacity(), 3);
    }
}

TEST_F(ResourceStack, JumpPushLandsInTheTopSlotAndAFullPileTakesNothing) {
    StackComponent& pile = MakePile(2);
    pile.transform().SetPosition({10, 0, 0});
    ResourceComponent& a = MakePiece("A");
    ResourceComponent& b = MakePiece("B");
    ResourceComponent& c = MakePiece("C");
    int landed = 0;
    pile.PushToStackWithJump(a, {}, {}, 0.45f, [&landed] { ++landed; });
    pile.PushToStackWithJump(b, {0, 90, 0}, {0, 1, 0}, 0.45f, [&landed] { ++landed; });
    // Adding 100 makes a callback for the refused piece stand out from the two landings expected.
    pile.PushToStackWithJump(c, {}, {}, 0.45f, [&landed] { landed += 100; });
    // Items and change events are counted at the push, not at the landing, so both read 2 before
    // any time has passed.
    EXPECT_EQ(pile.ItemsCount(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(c.transform().parent(), nullptr);
    Run(world, 0.6f);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(a.transform().parent(), &pile.transform());
    // Slot 1 lies at x 0.5 and the offset of (0, 1, 0) is added in the pile's local space, so the
    // pile's own position at x 10 does not enter.
    EXPECT_NEAR(glm::length(b.transform().localPosition() - engine::Vec3(0.5f, 1, 0)), 0, 1e-4f);
    EXPECT_NEAR(b.transform().localEulerAngles().y, 90, 1e-2f);
    EXPECT_FALSE(pile.IsFree());
}

TEST_F(ResourceStack, TakingReturnsTheNewestFirstAndAnEmptyPileGivesNothing) {
    StackComponent& pile = MakePile(4);
    EXPECT_EQ(pile.PopFromStack(), nullptr);
    EXPECT_EQ(pile.Peek(), nullptr);
    EXPECT_EQ(changes, 0);
    ResourceComponent& a = MakePiece("A");
    ResourceComponent& b = MakePiece("B");
    ResourceComponent& c = MakePiece("C");
    for (ResourceComponent* piece : {&a, &b, &c}) {
        pile.PushToStack(*piece);
    }
    EXPECT_EQ(pile.Peek(), &c);
    EXPECT_EQ(pile.ItemsCount(), 3);
    const std::vector<ResourceComponent*> expected = {&c, &b, &a};
    EXPECT_EQ(pile.GetItemsFromStack(), expected);
    EXPECT_EQ(pile.ItemsCount(), 0);
    // Three pushes and one event for the whole emptying make 4; the pieces taken are not reported
    // one by one.
    EXPECT_EQ(changes, 4);

    pile.PushToStack(a);
    pile.PushToStack(b);
    EXPECT_EQ(pile.PopFromStack(), &b);
    EXPECT_EQ(pile.List().size(), 1u);
    EXPECT_EQ(pile.List()[0].Get(), &a);

    // A piece pushed again while listed (the pool reused it) counts once, on top.
    pile.PushToStack(c);
    pile.PushToStack(a);
    // The list held a, then c. Pushing a again moves it above c, so taking newest first gives a,
    // then c, with no second a.
    const std::vector<ResourceComponent*> once = {&a, &c};
    EXPECT_EQ(pile.GetItemsFromStack(), once);
}

TEST_F(ResourceStack, PushTemplateStandsPoolPiecesInTheirSlotsAtOnce) {
    auto& original = world.scene().CreateObject("Coin");
    original.SetActive(false);
    auto& coin = original.AddComponent<ResourceComponent>();
    auto& pile = world.scene().CreateObject("Pile").AddComponent<StackComponent>();
    pile.itemTemplate.Reset(&coin);
    auto& noTemplate = world.scene().CreateObject("Empty").AddComponent<StackComponent>();
    noTemplate.SetCapacity(3);
    noTemplate.PushTemplate();
    EXPECT_EQ(noTemplate.ItemsCount(), 0);

    pile.SetCapacity(5);
    pile.PushTemplate();
    pile.PushTemplate();
    world.Tick(1.0f / 60);
    EXPECT_EQ(pile.ItemsCount(), 2);
    ResourceComponent* top = pile.Peek();
    ASSERT_NE(top, nullptr);
    // The pile holds pieces from the pool; the template itself stays out of it.
    EXPECT_NE(top, &coin);
    EXPECT_EQ(top->transform().parent(), &pile.transform());
    EXPECT_NEAR(top->transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(top->transform().localScale().x, 1.0f, 1e-5f);
    // Two pieces are in already, so three of these pushes fill the capacity of 5 and the other two
    // do nothing.
    for (int i = 0; i < 5; ++i) {
        pile.PushTemplate();
    }
    EXPECT_EQ(pile.ItemsCount(), 5);
}

} // namespace
