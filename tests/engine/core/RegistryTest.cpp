/*
 * Checks that walking a scene's registry of one component kind gives the same components, in the
 * same order, as a full search of the scene. Components opt in through a RegistryTag alias.
 * Objects are then moved, reparented, switched off, destroyed or copied, and both answers are
 * compared as vectors of pointers, so a wrong order fails just as a missing member does. The last
 * test changes the scene from inside a walk instead.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Marked : Component {
    using RegistryTag = Marked;
};
// Inherits RegistryTag = Marked, so it lands in the registry of its base and a walk over Marked
// meets it too.
struct MarkedToo : Marked {};
struct Other : Component {
    using RegistryTag = Other;
};

class Registry : public ::testing::Test {
protected:
    World world;
    Scene& scene() { return world.scene(); }

    GameObject& Make(const char* name, Transform* parent = nullptr) {
        auto& o = scene().CreateObject(name, parent);
        o.AddComponent<Marked>();
        return o;
    }
    std::vector<Marked*> Walk() {
        std::vector<Marked*> out;
        scene().ForEachRegistered<Marked>([&out](Marked& m) { out.push_back(&m); });
        return out;
    }
};

// The scene walk is the reference: the registry must answer the same in every state.
TEST_F(Registry, WalkAnswersAsTheSceneSearchThroughMovesActivationAndDestruction) {
    GameObject& a = Make("A");
    GameObject& b = scene().CreateObject("B");
    GameObject& b1 = Make("B1", &b.transform());
    b1.AddComponent<MarkedToo>();
    GameObject& a1 = Make("A1", &a.transform());
    Make("C");
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    // A, B1 twice (Marked and MarkedToo), A1 and C make 5; B itself carries no component.
    EXPECT_EQ(Walk().size(), 5u) << "subclasses are kept too";

    b.transform().SetAsFirstSibling();
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    a1.transform().SetParent(&b1.transform());
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    b.transform().SetParent(&a.transform());
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    b1.SetActive(false);
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    b1.SetActive(true);
    // B1 and A1 hang below B by now, so three objects and four components go with it, leaving A
    // and C.
    scene().DestroyImmediate(b);
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    scene().Instantiate(a);
    EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>());
    // A has lost its children, so its copy adds one member: A, C and the new A.
    EXPECT_EQ(Walk().size(), 3u);
}

// Each registry re-sorts only for moves of its own members; a move must still reach
// every registry with members anywhere below the object moved.
TEST_F(Registry, EachRegistryFollowsTheMovesOfItsOwnMembers) {
    auto walkOther = [this] {
        std::vector<Other*> out;
        scene().ForEachRegistered<Other>([&out](Other& o) { out.push_back(&o); });
        return out;
    };
    auto check = [&](const char* after) {
        EXPECT_EQ(Walk(), scene().FindObjectsOfType<Marked>()) << after;
        EXPECT_EQ(walkOther(), scene().FindObjectsOfType<Other>()) << after;
    };
    GameObject& a = Make("A");
    GameObject& holder = scene().CreateObject("Holder");
    scene().CreateObject("Deep", &holder.transform()).AddComponent<Other>();
    GameObject& b = Make("B");
    b.AddComponent<Other>();
    scene().CreateObject("Plain").AddComponent<Other>();
    check("start");
    a.transform().SetAsLastSibling();
    check("a marked object moved");
    // Holder belongs to neither registry, yet Deep below it holds an Other, whose place in the
    // order changes.
    holder.transform().SetAsFirstSibling();
    check("an object without members moved with one below it");
    b.transform().SetParent(&holder.transform());
    check("an object with both kinds reparented");
    holder.transform().SetParent(&a.transform());
    check("both kinds moved below a marked object");
}

TEST_F(Registry, AWalkSkipsWhatIsDestroyedOnTheWayAndLeavesOutWhatIsAdded) {
    Make("First");
    GameObject& second = Make("Second");
    int visited = 0;
    scene().ForEachRegistered<Marked>([&](Marked&) {
        if (++visited == 1) {
            scene().DestroyImmediate(second);
            Make("Third");
        }
    });
    // Second is gone before its turn and Third joins too late for this walk, so the callback runs
    // for First alone. A fresh walk then finds First and Third.
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(Walk().size(), 2u);
}

} // namespace
