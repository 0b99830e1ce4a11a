#include "engine/physics/CharacterController.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kBackOff = 1e-4f;
// Left between the capsule and a surface it slides along, beyond the sweep's own
// tolerance: a corner's rounded edge turns its normal as the capsule goes round it.
constexpr float kSeparation = 1e-3f;
constexpr float kBelow = 0.05f; // normal.y above this: the contact is under the capsule
constexpr int kIterations = 4;
// Beyond the reach of a move's queries: shape margins and the small
// separations kept from surfaces.
constexpr float kMemoMargin = 0.1f;

struct MoveState {
    PhysicsWorld& physics;
    const CharacterController& self;
    float skin;
    float walkableY; // cos of the slope limit
    bool below = false, sides = false, above = false;

    void Note(const Vec3& n) {
        if (n.y > kBelow) {
            below = true;
        } else if (n.y < -kBelow) {
            above = true;
        } else {
            sides = true;
        }
    }

    // Sweeps along motion, sliding over what it meets. On a horizontal walk
    // only walkable slopes lift the capsule; anything steeper is a wall.
    void Slide(Vec3& pos, Vec3 motion, bool walking) {
        Vec3 prev{0};
        bool havePrev = false;
        for (int i = 0; i < kIterations; ++i) {
            const float len = glm::length(motion);
            if (len < 1e-6f) {
                return;
            }
            SweepHit hit;
            if (!physics.SweepCapsule(self, pos, pos + motion, skin, hit)) {
                pos += motion;
                return;
            }
            const Vec3 dir = motion / len;
            const float travel = std::max(0.0f, hit.fraction * len - kBackOff);
            pos += dir * travel;
            Note(hit.normal);
            Vec3 n = hit.normal;
            if (walking && n.y < walkableY) {
                n.y = 0;
                const float l = glm::length(n);
                n = l > 1e-5f ? n / l : -dir;
            }
            pos += n * kSeparation;
            Vec3 rest = dir * (len - travel);
            rest -= n * glm::dot(rest, n);
            if (havePrev && glm::dot(rest, prev) < 0) {
                // Wedged between two surfaces: follow their crease.
                Vec3 crease = glm::cross(prev, n);
                const float cl = glm::length(crease);
                rest = cl > 1e-5f ? crease / cl * glm::dot(rest, crease / cl) : Vec3(0);
            }
            prev = n;
            havePrev = true;
            motion = rest;
        }
    }

    // Moves straight up by at most the distance; returns how far it went.
    float Rise(Vec3& pos, float distance) {
        SweepHit hit;
        if (!physics.SweepCapsule(self, pos, pos + Vec3(0, distance, 0), skin, hit)) {
            pos.y += distance;
            return distance;
        }
        Note(hit.normal);
        const float d = std::max(0.0f, hit.fraction * distance - kBackOff);
        pos.y += d;
        return d;
    }

    // Comes down by fall; the probe beyond it only finds (and settles on)
    // the ground under a walking capsule.
    void Descend(Vec3& pos, float fall, float probe) {
        const float total = fall + probe;
        if (total <= 0) {
            return;
        }
        SweepHit hit;
        if (!physics.SweepCapsule(self, pos, pos - Vec3(0, total, 0), skin, hit)) {
            pos.y -= fall;
            return;
        }
        const float d = std::max(0.0f, hit.fraction * total - kBackOff);
        pos.y -= d;
        Note(hit.normal);
        if (hit.normal.y < walkableY && d < fall) {
            // Too steep to stand on: slide down it.
            Vec3 rest(0, -(fall - d), 0);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            Slide(pos, rest, false);
        }
    }
};

} // namespace

void CharacterController::Move(const Vec3& motion) {
    isGrounded = collidedSides = collidedAbove = false;
    PhysicsWorld* physics = physicsWorld();
    if (physics == nullptr || !isActiveAndEnabled()) {
        lastVelocity = Vec3(0);
        return;
    }
    // Placement changed by code (teleports, a moving parent) is taken as it is.
    physics->Sync();
    const Vec3 start = worldCenter();
    const ShapeDesc shape = Describe(transform().lossyScale());
    if (memo.world == physics && memo.start == start && memo.motion == motion && memo.shape == shape &&
        memo.skin == skinWidth && memo.step == stepOffset && memo.slope == slopeLimit) {
        physics->SolidFingerprint(memo.lo, memo.hi, gameObject(), aroundNow);
        if (aroundNow == memo.around) {
            isGrounded = memo.below;
            collidedSides = memo.sides;
            collidedAbove = memo.above;
            lastVelocity = memo.moved;
            transform().SetPosition(transform().position() + memo.moved);
            return;
        }
    }
    const Vec3 pushed = physics->Depenetration(*this, start);
    Vec3 pos = start + pushed;

    const float limit = std::clamp(slopeLimit, 0.0f, 90.0f);
    MoveState m{*physics, *this, std::max(skinWidth, 1e-3f), std::cos(glm::radians(limit))};
    const Vec3 walk(motion.x, 0, motion.z);
    const bool walking = glm::dot(walk, walk) > 1e-12f;
    const float up = std::max(motion.y, 0.0f);

    // Lift by the step offset, walk, then come back down: small steps are
    // climbed and the ground under the walk is touched.
    const float lift = walking ? std::max(stepOffset, 0.0f) : 0.0f;
    const float rose = lift + up > 0 ? m.Rise(pos, lift + up) : 0.0f;
    if (walking) {
        m.Slide(pos, walk, true);
    }
    const float giveBack = std::max(0.0f, rose - up);
    m.Descend(pos, std::max(-motion.y, 0.0f) + giveBack, walking ? m.skin : 0.0f);

    isGrounded = m.below;
    collidedSides = m.sides;
    collidedAbove = m.above;
    lastVelocity = pos - start;

    // Every sweep and push-out of this move stayed within reach of the start:
    // the push, the lift, the walk and the fall, with the capsule and its skin.
    const float reach =
        glm::length(pushed) + glm::length(motion) + 2 * std::max(stepOffset, 0.0f) + 2 * m.skin + kMemoMargin;
    const Vec3 extent = Vec3(shape.radius, shape.height * 0.5f, shape.radius) + Vec3(reach);
    memo =
        Memo{physics,        start,          motion, shape,        skinWidth,  stepOffset,    slopeLimit,
             start - extent, start + extent, {},     lastVelocity, isGrounded, collidedSides, collidedAbove};
    physics->SolidFingerprint(memo.lo, memo.hi, gameObject(), memo.around);
    transform().SetPosition(transform().position() + (pos - start));
}

} // namespace engine
