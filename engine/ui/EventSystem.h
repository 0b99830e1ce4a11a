#pragma once
// Routes pointer and touch presses to UI controls. Each frame's input is
// processed once, on the first call of Process() in that frame (a joystick
// read in a physics step asks for it) or at the latest in the frame step.
// A press goes to the topmost drawn raycast target under it; a press that
// hits nothing may start a floating joystick.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;
class PointerTarget;
class Joystick;

class EventSystem : public Service {
public:
    explicit EventSystem(World& w) : Service(w) {}

    // Before tweens and animation, so they see this frame's clicks.
    int Order() const override { return -100; }
    void FrameStep() override { Process(); }
    void SceneUnloading() override { pointers.clear(); }

    void Process();

    // Drawn raycast targets of screen-space canvases under a pixel, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    Graphic* Raycast(Vec2 screen) const;

private:
    struct Pointer {
        int id = -1;
        Ref<PointerTarget> holder;
        Vec2 pressPosition{0};
        bool held = false;
    };

    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Release(int id, Vec2 position);
    PointerTarget* TargetFor(Vec2 position) const;
    Pointer* Find(int id);

    std::vector<Pointer> pointers;
    uint64_t processedFrame = UINT64_MAX;
};

} // namespace engine
