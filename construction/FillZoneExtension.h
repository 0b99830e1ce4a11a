#pragma once
// Starting and cancelling a zone's ring fill. Every zone system starts it on
// trigger enter and cancels it on trigger exit; only a full ring acts.
#include <functional>
#include <string>

class ZoneFillerComponent;

struct FillZoneExtension {
    // Does nothing while a fill of this ring runs: the running fill keeps its
    // own callback. `onComplete` may be empty.
    static void EnterFillZone(ZoneFillerComponent& zoneFiller, std::function<void()> onComplete,
                              float duration);
    // Stops the fill without completing it and hides the ring.
    static void ExitFillZone(ZoneFillerComponent& zoneFiller);
    // Shows `text` on the pad's hint label for a few seconds; nothing without a label.
    static void ShowHint(ZoneFillerComponent& zoneFiller, const std::string& text);
};
