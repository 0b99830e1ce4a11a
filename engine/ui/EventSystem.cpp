#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

// The mouse shares the pointer list with touches, which are keyed by finger id, so it needs an id
// of its own.
constexpr int MousePointer = -1;

bool Usable(const PointerTarget* t) {
    return t != nullptr && t->isActiveAndEnabled();
}

} // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    struct Hit {
        Graphic* graphic;
        int sortingOrder;
    };
    std::vector<Hit> hits;
    for (Graphic* g : world.scene().FindObjectsOfType<Graphic>()) {
        if (!g->raycastTarget || !g->IsDrawn()) {
            continue;
        }
        // IsDrawn() has already established that a root canvas exists, so c needs no null check.
        const Canvas* c = g->canvas();
        const RectTransform* rt = g->rectTransform();
        if (!c->isScreenSpace() || rt == nullptr || !rt->Rect().Contains(screen)) {
            continue;
        }
        hits.push_back({g, c->sortingOrder});
    }
    // Hierarchy order is draw order within a canvas; later draws on top.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.sortingOrder < b.sortingOrder; });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    // Read backwards to put the topmost first: A, B, C with orders 0, 5, 0 sort to A, C, B and
    // come out as B, C, A.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        out.push_back(it->graphic);
    }
    return out;
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

PointerTarget* EventSystem::TargetFor(Vec2 position) const {
    if (const Graphic* top = Raycast(position)) {
        // A press on any UI element stays with it, even one that does nothing with it.
        PointerTarget* t = top->gameObject().GetComponentInParent<PointerTarget>();
        return Usable(t) ? t : nullptr;
    }
    for (Joystick* j : world.scene().FindObjectsOfType<Joystick>()) {
        // A stick already being dragged is passed over, so a second finger on empty space does not
        // restart its drag.
        if (j->mode == JoystickMode::Floating && Usable(j) && !j->IsDragging()) {
            const Canvas* c = j->gameObject().GetComponentInParent<Canvas>();
            if (c != nullptr && c->rootCanvas()->isActiveAndEnabled()) {
                return j;
            }
        }
    }
    return nullptr;
}

void EventSystem::Press(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (p == nullptr) {
        pointers.push_back({id, {}, position, false});
        p = &pointers.back();
    }
    p->held = true;
    p->pressPosition = position;
    // Stored even when null: a press that hit nothing stays held without a holder, and sliding
    // onto a control later does not press it.
    p->holder.Reset(TargetFor(position));
    if (PointerTarget* t = p->holder.Get()) {
        t->OnPointerDown({id, position, position});
    }
}

void EventSystem::Move(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (p == nullptr || !p->held) {
        return;
    }
    if (PointerTarget* t = p->holder.Get()) {
        t->OnPointerMove({id, position, p->pressPosition});
    }
}

void EventSystem::Release(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (p == nullptr || !p->held) {
        return;
    }
    p->held = false;
    PointerTarget* t = p->holder.Get();
    // The hold is dropped before OnPointerUp, so a click handler that asks Holder() finds this
    // pointer free.
    p->holder.Reset();
    if (t != nullptr) {
        // The hit test runs again at the release point and compares controls, not graphics, so
        // press and release may land on different child graphics of one control.
        const bool over = TargetFor(position) == t;
        t->OnPointerUp({id, position, p->pressPosition}, over);
    }
}

void EventSystem::Process() {
    const uint64_t frame = world.time().frameCount;
    // The initial UINT64_MAX differs from an ordinary frame count, so frame 0 is processed too.
    if (frame == processedFrame) {
        return;
    }
    // Set before any callback runs, so a handler that reads a joystick, and so calls Process()
    // again, returns at once.
    processedFrame = frame;

    // A control switched off while held loses its pointer.
    for (Pointer& p : pointers) {
        PointerTarget* t = p.holder.Get();
        if (t != nullptr && !Usable(t)) {
            p.holder.Reset();
            t->OnPointerCancel();
        }
    }

    const InputState& in = world.input();
    const Vec2 mouse = in.mousePosition();
    // Down, held and up are tested in this order, so a press and release reported in the same
    // frame still make a full click.
    if (in.GetMouseButtonDown(0)) {
        Press(MousePointer, mouse);
    }
    if (in.GetMouseButton(0)) {
        Move(MousePointer, mouse);
    }
    // The second condition ends a mouse press whose up event was never seen: the button is no
    // longer down but its entry remains.
    if (in.GetMouseButtonUp(0) || (!in.GetMouseButton(0) && Find(MousePointer) != nullptr)) {
        Release(MousePointer, mouse);
    }
    for (const Touch& touch : in.touches()) {
        switch (touch.phase) {
        case TouchPhase::Began:
            Press(touch.fingerId, touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Move(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
            Release(touch.fingerId, touch.position);
            break;
        }
    }
    std::erase_if(pointers, [](const Pointer& p) { return !p.held; });
}

} // namespace engine
