/*
 * Gives UI tests a ready canvas, builders for anchored elements and pointer helpers that each run
 * one frame. A gesture is PressAt, any number of DragTo calls, then Release; the button stays down
 * in between.
 */
#pragma once
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

// A screen-space canvas on a 1080x1920 screen and helpers to hang elements on it.
class UiTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it.
    engine::World world;
    engine::GameObject& canvasObject = world.scene().CreateObject("Canvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();

    UiTest() { canvasObject.AddComponent<engine::RectTransform>(); }

    // An element anchored and pivoted at `anchor`, placed `offset` from it.
    engine::RectTransform& Element(const char* name, engine::Vec2 anchor, engine::Vec2 offset,
                                   engine::Vec2 size, engine::Transform* parent = nullptr) {
        // A null parent means the canvas itself.
        auto& o = world.scene().CreateObject(name, parent != nullptr ? parent : &canvasObject.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        // With both anchors on one point, sizeDelta is the full size. Sharing that point with the
        // pivot makes the offset a margin: anchor (1, 1) with offset (-20, -20) puts the top-right
        // corner 20 units inside the parent's.
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.anchoredPosition = offset;
        rt.sizeDelta = size;
        return rt;
    }
    // An element with a raycast-target image.
    engine::RectTransform& Panel(const char* name, engine::Vec2 anchor, engine::Vec2 offset,
                                 engine::Vec2 size, engine::Transform* parent = nullptr) {
        auto& rt = Element(name, anchor, offset, size, parent);
        rt.gameObject().AddComponent<engine::Image>();
        return rt;
    }

    void PressAt(engine::Vec2 p) {
        // The position is set before the press, so both reach the same frame and the press lands
        // at p.
        world.input().SetPointerPosition(p);
        world.input().PressPointer(0);
        world.Tick(1.0f / 60);
    }
    void DragTo(engine::Vec2 p) {
        world.input().SetPointerPosition(p);
        world.Tick(1.0f / 60);
    }
    // Lets go wherever the last PressAt or DragTo left the pointer.
    void Release() {
        world.input().ReleasePointer(0);
        world.Tick(1.0f / 60);
    }
};
