#pragma once
// Upright capsule moved by code: Move slides along solid colliders and never
// passes through them. It is itself a collider and counts as a body, so it
// raises trigger events as it walks through trigger volumes.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

class CharacterController : public Collider {
public:
    float height = 2;
    float radius = 0.5f;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45; // degrees

    template <class F> static void Fields(F& f) {
        f("center", &CharacterController::center);
        f("height", &CharacterController::height);
        f("radius", &CharacterController::radius);
        f("skinWidth", &CharacterController::skinWidth);
        f("stepOffset", &CharacterController::stepOffset);
        f("slopeLimit", &CharacterController::slopeLimit);
    }

    // Moves by the motion (world units), sliding along what it meets.
    void Move(const Vec3& motion);

    // The last move touched something below the capsule.
    bool isGrounded = false;
    // Touched something at the side / above in the last move.
    bool collidedSides = false;
    bool collidedAbove = false;
    // Actual displacement of the last move.
    Vec3 velocity() const { return lastVelocity; }

    ShapeDesc Describe(const Vec3& s) const override;

private:
    Vec3 lastVelocity{0};

    // The last move, kept for the next one: a capsule standing where the
    // last move left it, asked for the same motion among the same solid
    // colliders, ends the same way (the ground pull of a still player).
    struct Memo {
        const void* world = nullptr;
        Vec3 start{0}, motion{0};
        ShapeDesc shape;
        float skin = 0, step = 0, slope = 0;
        Vec3 lo{0}, hi{0}; // the box every query of the move stayed in
        std::vector<uint64_t> around;
        Vec3 moved{0};
        bool below = false, sides = false, above = false;
    };
    Memo memo;
    std::vector<uint64_t> aroundNow;
};

} // namespace engine
