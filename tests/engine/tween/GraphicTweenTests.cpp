/*
 * Runs tweens on the fill and colours of Image, Text and MeshRenderer components, both to their
 * ends and with a kill halfway. Each test has a world of its own, starts tweens through that
 * world's service, and then ticks the world in steps of 0.1 s to move them on.
 */
#include "engine/core/World.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class GraphicTweenTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in the order declared, so the world must stay above the members
    // taken from it.
    TweenService& tweens = world.GetService<TweenService>();
    GameObject& object = world.scene().CreateObject("Ui");

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.1f);
        }
    }
};

TEST_F(GraphicTweenTest, FillRingStoppedOnLeaveNeverCompletes) {
    // Entering a zone fills the ring unless a fill runs; leaving stops it.
    Image& ring = object.AddComponent<Image>();
    int actions = 0;
    auto enter = [&] {
        if (tweens.IsTweening(ring)) {
            return;
        }
        ring.SetFillAmount(0);
        tweens.FillAmount(ring, 1, 1).OnComplete([&] { ++actions; });
    };
    enter();
    Run(5);
    enter(); // still filling: the running fill is kept
    EXPECT_EQ(tweens.activeCount(), 1);
    // Five ticks are 0.5 s of a 1 s fill, so the ring stays partly filled and its completion
    // callback does not fire.
    tweens.Kill(ring);
    Run(10);
    EXPECT_EQ(actions, 0);
    EXPECT_GT(ring.fillAmount(), 0);
    EXPECT_LT(ring.fillAmount(), 1);

    enter();
    Run(10);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ring.fillAmount(), 1);
}

TEST_F(GraphicTweenTest, FadesAndColoursReachTheirEnds) {
    Text& label = object.AddComponent<Text>();
    GameObject& pad = world.scene().CreateObject("Pad");
    Image& back = pad.AddComponent<Image>();
    GameObject& mesh = world.scene().CreateObject("Mesh");
    MeshRenderer& renderer = mesh.AddComponent<MeshRenderer>();
    Material shared;
    shared.color = {0, 0, 1, 1};
    renderer.sharedMaterial = &shared;

    tweens.Fade(label, 0, 0.2f);
    tweens.Color(back, Color{0.5f, 0.5f, 0.5f, 1}, 0.1f);
    tweens.Color(renderer, Color{1, 0, 0, 1}, 0.3f).SetEase(Ease::Linear);
    Run(2);
    EXPECT_EQ(label.color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(back.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Red starts at 0, from the shared material, and after 0.2 s of 0.3 s is two thirds of the way
    // to 1.
    EXPECT_NEAR(renderer.DrawColor().r, 2.0f / 3, 1e-4f);
    Run(1);
    EXPECT_EQ(renderer.DrawColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared.color, (Color{0, 0, 1, 1})); // the shared material is untouched
}

} // namespace
