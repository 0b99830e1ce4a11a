// The follow camera frames the place the current mission sends the player to:
// from the start spot and on the walk to each early mission's place, that
// place is on screen and clear of the HUD, at both portrait sizes.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/MissionObject.h"
#include "progression/MissionSystem.h"
#include "progression/SideArrowScreenComponent.h"
#include "progression/TutorialArrowComponent.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize Portraits[] = {{720, 1280}, {1080, 1920}};
// Within this many metres of its place a mission's place must be in view.
constexpr float Near = 12;
// The share of the screen's width, about its middle, the player's character stays in.
constexpr float Comfort = 0.6f;

class Framing : public GameTest {
protected:
    static const MissionObject& Mission(engine::World& world) {
        return *world.scene().FindObjectOfType<MissionSystem>()->CurrentMission();
    }

    // The ground the mission needs the player on: its build zone or mill pad,
    // or the middle of the grove or quarry it sends them to.
    struct Place {
        Vec3 centre{0};
        float radius = 1.5f;
    };
    static Place PlaceOf(engine::World& world, const MissionObject& m) {
        const auto footprint = [](const engine::Component& c) {
            const auto& box = *c.gameObject().GetComponent<engine::BoxCollider>();
            return Place{c.transform().position(), 0.5f * std::min(box.size.x, box.size.z)};
        };
        if (m.generalMissionType == EMissionType::Upgrade) {
            for (const auto& mill : Game().millComponents) {
                if (mill->ObjectType == m.objectType) {
                    return footprint(*mill->MillUpgrade);
                }
            }
        }
        if (m.generalMissionType == EMissionType::Build) {
            for (const auto& zone : Game().buildComponents) {
                if (zone->Type() == m.objectType) {
                    return footprint(*zone);
                }
            }
        }
        return {world.scene().FindWithTag(m.arrowTarget)->transform().position()};
    }

    // Screen rects of everything the HUD draws over the map. Backdrops that
    // span the whole screen are not covers (none is shown while walking), nor is
    // the joystick (drawn only under a finger).
    static std::vector<engine::ScreenRect> HudCovers(engine::World& world,
                                                     const engine::Transform* besides = nullptr) {
        std::vector<engine::ScreenRect> covers;
        const Vec2 screen = world.screenSize();
        for (engine::Graphic* g : world.scene().FindObjectsOfType<engine::Graphic>()) {
            if (!g->IsDrawn() || g->alpha() <= 0 || !g->canvas()->isScreenSpace() ||
                g->gameObject().GetComponent<engine::Joystick>() != nullptr ||
                (besides != nullptr && g->transform().IsChildOf(*besides))) {
                continue;
            }
            const engine::ScreenRect r = g->rectTransform()->Rect();
            if (r.size.x > 0 && r.size.y > 0 && (r.size.x < screen.x || r.size.y < screen.y)) {
                covers.push_back(r);
            }
        }
        return covers;
    }

    // Empty when the place's rim is on screen and off the HUD at every portrait
    // size; otherwise the first point that is not, and where.
    static std::string Hidden(engine::World& world, const Place& place) {
        std::string why;
        for (const ScreenSize size : Portraits) {
            world.SetScreenSize(size.width, size.height);
            const engine::Camera& camera = *engine::Camera::main();
            const auto covers = HudCovers(world);
            for (int i = 0; i < 8 && why.empty(); ++i) {
                const float a = static_cast<float>(i) * 3.14159265f / 4;
                const Vec3 rim = place.centre + Vec3{std::cos(a), 0, std::sin(a)} * place.radius;
                const Vec3 p = camera.WorldToScreenPoint(rim);
                std::ostringstream out;
                out << size.width << "x" << size.height << ": rim point (" << rim.x << ", " << rim.z
                    << ") at pixel (" << p.x << ", " << p.y << ")";
                if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(size.width) ||
                    p.y > static_cast<float>(size.height)) {
                    why = out.str() + " is off screen";
                }
                for (const auto& cover : covers) {
                    if (why.empty() && cover.Contains({p.x, p.y})) {
                        out << " is under the HUD rect at (" << cover.min.x << ", " << cover.min.y
                            << ") size (" << cover.size.x << ", " << cover.size.y << ")";
                        why = out.str();
                    }
                }
            }
        }
        world.SetScreenSize(Portraits[0].width, Portraits[0].height);
        return why;
    }

    // The screen box round everything the player's character draws: each mesh
    // of its model as its primitive's box, or round ones as rings at their ends.
    static engine::ScreenRect DrawnBody() {
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Transform& model = *Game().playerComponent->transform().Find("Model");
        Vec2 low{1e9f}, high{-1e9f};
        for (const engine::MeshRenderer* mesh :
             model.gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            using engine::PrimitiveMesh;
            const bool round = mesh->mesh != PrimitiveMesh::Box && mesh->mesh != PrimitiveMesh::Plane;
            const bool tall = mesh->mesh == PrimitiveMesh::Capsule || mesh->mesh == PrimitiveMesh::Cylinder;
            for (int i = 0; i < 16; ++i) {
                const float a = static_cast<float>(i / 2) * 3.14159265f / 4;
                const Vec3 local = round ? Vec3{0.5f * std::cos(a), 0, 0.5f * std::sin(a)}
                                         : Vec3{i & 2 ? 0.5f : -0.5f, 0, i & 4 ? 0.5f : -0.5f};
                const float end = i % 2 == 0 ? -1.0f : 1.0f;
                const Vec3 p = camera.WorldToScreenPoint(
                    mesh->transform().TransformPoint(local + Vec3{0, end * (tall ? 1.0f : 0.5f), 0}));
                low = glm::min(low, Vec2{p.x, p.y});
                high = glm::max(high, Vec2{p.x, p.y});
            }
        }
        return {low, high - low};
    }

    // Empty when the player's character is drawn whole within the middle of
    // the screen across (Comfort of its width) and clear of the HUD, at every
    // portrait size; otherwise where it is drawn.
    static std::string Uncomfortable(engine::World& world) {
        std::string why;
        for (const ScreenSize size : Portraits) {
            world.SetScreenSize(size.width, size.height);
            const engine::ScreenRect body = DrawnBody();
            const auto w = static_cast<float>(size.width);
            const auto h = static_cast<float>(size.height);
            std::ostringstream out;
            out << size.width << "x" << size.height << ": the player is drawn in (" << body.min.x << ", "
                << body.min.y << ")-(" << body.max().x << ", " << body.max().y << ")";
            if (why.empty() && (body.min.x < w * (1 - Comfort) / 2 || body.max().x > w * (1 + Comfort) / 2 ||
                                body.min.y < 0 || body.max().y > h)) {
                why = out.str() + ", outside the middle of the screen";
            }
            for (const auto& cover : HudCovers(world)) {
                if (why.empty() && body.min.x <= cover.max().x && cover.min.x <= body.max().x &&
                    body.min.y <= cover.max().y && cover.min.y <= body.max().y) {
                    out << ", under the HUD rect at (" << cover.min.x << ", " << cover.min.y << ") size ("
                        << cover.size.x << ", " << cover.size.y << ")";
                    why = out.str();
                }
            }
        }
        world.SetScreenSize(Portraits[0].width, Portraits[0].height);
        return why;
    }

    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

    // The follow camera shows the player and has settled after a tour.
    static bool Following(engine::World& world) {
        auto& brain = world.GetService<engine::CameraBrain>();
        return Game().CanMove() && !brain.IsBlending() &&
               brain.Live() == CameraController::Instance()->followCamera.Get();
    }

    // Walks with the stick along `route` (by default straight to the place's
    // middle), looking at the screen five times a second and once more after a
    // second's stop: the player always comfortably in view, the place too while
    // near it. The first sight that is not.
    static std::string WalkLooking(engine::World& world, std::vector<Vec3> route = {}, float reach = 0.5f) {
        const MissionObject& mission = Mission(world);
        const Place place = PlaceOf(world, mission);
        if (route.empty()) {
            route.push_back(place.centre);
        }
        std::string seen;
        const auto look = [&] {
            if (!seen.empty() || !Following(world)) {
                return;
            }
            std::string why = Uncomfortable(world);
            if (why.empty() && Flat(PlayerAt(), place.centre) <= Near) {
                why = Hidden(world, place);
            }
            if (!why.empty()) {
                seen = "\"" + mission.description + "\", " + Where() + ": " + why;
            }
        };
        for (std::size_t stop = 0; stop < route.size() && seen.empty(); ++stop) {
            const Vec3 to = route[stop];
            const float near = stop + 1 == route.size() ? reach : 1;
            for (int frame = 0; frame < 60 * 30 && Flat(PlayerAt(), to) > near; ++frame) {
                const Vec3 p = PlayerAt();
                world.input().SetStick(glm::normalize(Vec2{to.x - p.x, to.z - p.z}));
                world.Tick(1.0f / 60);
                if (frame % 12 == 0) {
                    look();
                }
            }
            world.input().SetStick({0, 0});
            if (seen.empty() && Flat(PlayerAt(), to) > near) {
                seen = "\"" + mission.description + "\": the walk did not get there, " + Where();
            }
        }
        Run(world, 1);
        look();
        return seen;
    }

    // Done by report rather than by play: only the camera is under test here.
    static void Complete(engine::World& world) {
        const MissionObject& mission = Mission(world);
        for (int i = 0; i < mission.count && !world.scene().FindObjectOfType<MissionSystem>()->RewardOpen();
             ++i) {
            Game().playerComponent->MissionProgression(mission.missionType);
        }
    }
    // The shipped scene at the smaller portrait size, once the first tour is over;
    // null if it never ends.
    std::unique_ptr<engine::World> StartFollowing() {
        engine::WorldOptions size;
        size.screenWidth = Portraits[0].width;
        size.screenHeight = Portraits[0].height;
        auto world = std::make_unique<engine::World>(size);
        LoadMainScene(*world);
        if (!RunUntil(
                *world, [&] { return Following(*world); }, 15)) {
            world.reset();
        }
        return world;
    }

    static bool Claim(engine::World& world) {
        const int index = Player().missionIndex;
        auto& hud = *Corvel::UIManager::GetUIScreen<GameUIScreen>();
        if (!RunUntil(
                world, [&] { return hud.MissionWindow().claimButton->interactable; }, 3)) {
            return false;
        }
        hud.MissionWindow().claimButton->Click();
        // Missions are done by report, so no price is paid: the next may be done at take-up.
        return RunUntil(
            world,
            [&] {
                return Player().missionIndex == index + 1 &&
                       (Following(world) || hud.MissionWindow().claimButton->interactable);
            },
            15);
    }
};

TEST_F(Framing, TheCurrentMissionsPlaceIsInViewOnTheWayThere) {
    const auto started = StartFollowing();
    ASSERT_TRUE(started);
    engine::World& world = *started;
    EXPECT_EQ(Hidden(world, PlaceOf(world, Mission(world))), "") << "at the start, " << Where();
    EXPECT_EQ(Uncomfortable(world), "") << "at the start, " << Where();

    // Walked to: the grove (to its first tree), the first mill, the first
    // house, the shop, the upgrade house and, round the grove and in from the
    // east, the first mill's pad. Done where the player stands: the house's money, and the second mill
    // and house further afield.
    for (int mission = 0; mission <= 8; ++mission) {
        ASSERT_EQ(Player().missionIndex, mission);
        if (mission == 0) {
            EXPECT_EQ(WalkLooking(world, {{-8, 0, 9}}, 2.2f), "");
        } else if (mission == 8) {
            EXPECT_EQ(WalkLooking(world, {{-2, 0, 12}, {3, 0, 0}, PlaceOf(world, Mission(world)).centre}),
                      "");
        } else if (mission != 4 && mission != 5 && mission != 6) {
            EXPECT_EQ(WalkLooking(world), "");
        }
        if (mission < 8) {
            Complete(world);
            ASSERT_TRUE(Claim(world)) << "mission " << mission;
        }
    }
}

// Panels drawn straight over the map hide it: nothing of the map reads through
// the HUD or a window (a building's sign behind the money counter read as part
// of it). Backdrops stretched over the screen are meant to dim it, sprite art
// has its own edges, and the joystick and the cheats button are testing aids.
TEST_F(Framing, PanelsOverTheMapHideIt) {
    engine::World world;
    LoadMainScene(world, 1);
    const auto& hud = *Corvel::UIManager::GetUIScreen<GameUIScreen>();
    const auto plainPanel = [](const engine::Image* image) {
        return image != nullptr && image->sprite.empty();
    };
    int panels = 0;
    for (engine::Image* image : world.scene().FindObjectsOfType<engine::Image>(true)) {
        const engine::Canvas* canvas = image->canvas();
        const engine::RectTransform* rect = image->rectTransform();
        if (canvas == nullptr || !canvas->isScreenSpace() || !plainPanel(image) ||
            image->gameObject().GetComponent<engine::Joystick>() != nullptr ||
            &image->gameObject() == &hud.Cheats()->gameObject() ||
            (rect->anchorMin == Vec2{0} && rect->anchorMax == Vec2{1})) {
            continue;
        }
        bool onPanel = false;
        for (const engine::Transform* t = image->transform().parent(); t != nullptr && !onPanel;
             t = t->parent()) {
            const auto* below = t->gameObject().GetComponent<engine::Image>();
            onPanel = plainPanel(below) && below->alpha() >= 1;
        }
        if (!onPanel) {
            ++panels;
            EXPECT_GE(image->alpha(), 1.0f) << image->gameObject().name;
        }
    }
    EXPECT_GE(panels, 10); // five counters, the banner, three windows, the settings drop-down
}

// A target far off screen in any direction: the edge indicator shows, whole
// (its icon and the tip of its arrow), on screen and off every HUD panel.
TEST_F(Framing, TheEdgeIndicatorKeepsClearOfTheHud) {
    const auto started = StartFollowing();
    ASSERT_TRUE(started);
    engine::World& world = *started;
    auto& indicator = *world.scene().FindObjectOfType<SideArrowScreenComponent>();
    engine::Transform& far = world.scene().CreateObject("Far").transform();
    Game().tutorialArrowComponent->SetTarget(&far, true, 8, 5.5f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        far.SetPosition(PlayerAt() + Vec3{std::cos(a), 0, std::sin(a)} * 40.0f);
        for (const ScreenSize screen : Portraits) {
            world.SetScreenSize(screen.width, screen.height);
            world.Tick(1.0f / 60);
            ASSERT_TRUE(indicator.Shown()) << i;
            // All it draws lies within `reach` of its middle, however its arrow turns.
            const Vec2 middle =
                indicator.gameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
            float reach = 0;
            for (const engine::Graphic* g :
                 indicator.gameObject().GetComponentsInChildren<engine::Graphic>()) {
                const engine::ScreenRect r = g->rectTransform()->Rect();
                for (const Vec2 corner :
                     {r.min, r.max(), Vec2{r.min.x, r.max().y}, Vec2{r.max().x, r.min.y}}) {
                    reach = std::max(reach, glm::length(corner - middle));
                }
            }
            std::ostringstream where;
            where << screen.width << "x" << screen.height << ", direction " << i * 45
                  << " degrees: indicator at (" << middle.x << ", " << middle.y << "), reach " << reach;
            EXPECT_TRUE(middle.x >= reach && middle.y >= reach &&
                        middle.x + reach <= static_cast<float>(screen.width) &&
                        middle.y + reach <= static_cast<float>(screen.height))
                << where.str() << " is cut by the screen edge";
            for (const auto& cover : HudCovers(world, &indicator.transform())) {
                const Vec2 nearest = glm::clamp(middle, cover.min, cover.max());
                EXPECT_GE(glm::length(nearest - middle), reach)
                    << where.str() << " overlaps the HUD rect at (" << cover.min.x << ", " << cover.min.y
                    << ")";
            }
        }
    }
    // On screen but under the HUD's top row counts as off screen.
    world.SetScreenSize(Portraits[0].width, Portraits[0].height);
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay({360, 1200});
    far.SetPosition(ray.origin - ray.direction * (ray.origin.y / ray.direction.y));
    world.Tick(1.0f / 60);
    EXPECT_TRUE(indicator.Shown()) << far.position().x << ", " << far.position().z;
}

} // namespace
