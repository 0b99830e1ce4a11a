// Labels on the map as the player sees them: a flat label on the ground reads
// upright on screen, and a label over a building stands clear of every piece
// the building can grow (upgrades included).
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/LookAtCameraComponent.h"

#include <algorithm>
#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
// Starts from a save with every site built, every mill at its top level and
// every helper bought: each label and pad of the map is shown.
class MapLabels : public GameTest {
protected:
    std::unique_ptr<engine::World> StartLate() {
        SaveProgress([](Corvel::PlayerData& p) {
            p.wiresTutor = false;
            for (const auto& build : Game().buildComponents) {
                p.buildData.GetObjectData(build->Type()).Build();
            }
            for (const auto& mill : Game().millComponents) {
                while (p.upgradeData.GetMillLevel(mill->ObjectType) < 5) {
                    p.upgradeData.AddMillLevel(mill->ObjectType);
                }
            }
            for (const auto& income : Game().incomeComponents) {
                p.helpersData.GetObjectData(income->ObjectType).Buy();
            }
        });
        auto world = Start();
        Run(*world, 0.5f);
        return world;
    }
};

std::string PathOf(const engine::Transform& t) {
    return (t.parent() != nullptr ? PathOf(*t.parent()) + "/" : "") + t.gameObject().name;
}

// Half the size of each built-in primitive at scale 1, as the renderer builds them.
Vec3 HalfSize(engine::PrimitiveMesh mesh) {
    switch (mesh) {
    case engine::PrimitiveMesh::Cylinder:
    case engine::PrimitiveMesh::Capsule:
        return {0.5f, 1, 0.5f};
    case engine::PrimitiveMesh::Plane:
        return {5, 0, 5};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// Whether the segment from `a` to `b` passes through the mesh's box.
bool Crosses(const engine::MeshRenderer& mesh, Vec3 a, Vec3 b) {
    const Vec3 half = HalfSize(mesh.mesh);
    const Vec3 p = mesh.transform().InverseTransformPoint(a);
    const Vec3 d = mesh.transform().InverseTransformPoint(b) - p;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (std::abs(p[axis]) > half[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (-half[axis] - p[axis]) / d[axis], t1 = (half[axis] - p[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

// Wherever the player stands, the follow camera looks the same way: a label's
// up, seen from it, points up the screen.
TEST_F(MapLabels, FlatLabelsReadUprightOnScreen) {
    const auto world = StartLate();
    const engine::Transform& camera = engine::Camera::main()->transform();
    int flat = 0;
    for (const engine::Canvas* canvas : world->scene().FindObjectsOfType<engine::Canvas>(true)) {
        if (canvas->isScreenSpace() || !canvas->gameObject().activeInHierarchy() ||
            canvas->gameObject().GetComponent<LookAtCameraComponent>() != nullptr) {
            continue;
        }
        ++flat;
        const Vec3 up = canvas->transform().up();
        const Vec2 onScreen = glm::normalize(Vec2{glm::dot(up, camera.right()), glm::dot(up, camera.up())});
        EXPECT_GT(onScreen.y, 0.9f) << PathOf(canvas->transform()) << " reads along (" << onScreen.x << ", "
                                    << onScreen.y << ") on screen";
    }
    EXPECT_GT(flat, 20);
}

// Seen along the follow camera's view, nothing drawn of the label's own
// building (every upgrade piece included) stands in front of it.
TEST_F(MapLabels, NoPieceOfABuildingHidesItsLabel) {
    const auto world = StartLate();
    const Vec3 towardsCamera = -engine::Camera::main()->transform().forward();
    int labels = 0;
    for (const LookAtCameraComponent* look : world->scene().FindObjectsOfType<LookAtCameraComponent>(true)) {
        const engine::GameObject& label = look->gameObject();
        const auto* canvas = label.GetComponent<engine::Canvas>();
        const auto* rect = label.GetComponent<engine::RectTransform>();
        const engine::Transform* building = label.transform().parent();
        if (canvas == nullptr || rect == nullptr || building == nullptr) {
            continue;
        }
        ++labels;
        // The middle and four points inside the corners of the label's rect, in metres.
        const engine::Transform& t = label.transform();
        const Vec2 size = rect->sizeDelta * canvas->worldScale * Vec2{t.lossyScale()};
        const Vec3 middle = t.position() + (t.right() * (0.5f - rect->pivot.x) * size.x) +
                            (t.up() * (0.5f - rect->pivot.y) * size.y);
        for (const Vec2 at :
             {Vec2{0, 0}, Vec2{-0.3f, -0.3f}, Vec2{0.3f, -0.3f}, Vec2{-0.3f, 0.3f}, Vec2{0.3f, 0.3f}}) {
            const Vec3 point = middle + t.right() * at.x * size.x + t.up() * at.y * size.y;
            for (const engine::MeshRenderer* mesh :
                 building->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
                const Vec3 scale = mesh->transform().lossyScale();
                if (!mesh->gameObject().activeInHierarchy() ||
                    std::min({scale.x, scale.y, scale.z}) < 1e-4f) {
                    continue; // not drawn
                }
                EXPECT_FALSE(Crosses(*mesh, point, point + towardsCamera * 40.0f))
                    << PathOf(t) << " is hidden at (" << at.x << ", " << at.y << ") by "
                    << PathOf(mesh->transform());
            }
        }
    }
    EXPECT_GT(labels, 10);
}

} // namespace
