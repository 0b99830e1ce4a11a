/*
 * Builds a notice in code as a small tree: a root with the canvas, a panel with the background,
 * and a label inside it. A positive duration adds a NoticeTimer to the root, which destroys that
 * object when its time runs out.
 */
#include "engine/ui/Notice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <limits>

namespace engine {

void NoticeTimer::Update() {
    // Zero or less means idle, which also keeps a finished timer from requesting destruction
    // twice.
    if (secondsLeft <= 0) {
        return;
    }
    // Unscaled time keeps the countdown going while game time is slowed or stopped.
    secondsLeft -= Time::unscaledDeltaTime();
    if (secondsLeft <= 0) {
        gameObject().scene()->Destroy(gameObject());
    }
}

GameObject& ShowNotice(Scene& scene, const std::string& text, NoticeKind kind, float seconds) {
    const bool fullScreen = kind == NoticeKind::FullScreen;
    GameObject& root = scene.CreateObject("Notice");
    auto& canvas = root.AddComponent<Canvas>();
    // The highest possible order puts the notice above canvases with lower orders, for drawing and
    // for presses.
    canvas.sortingOrder = std::numeric_limits<int>::max();
    root.AddComponent<RectTransform>();

    GameObject& panel = scene.CreateObject("Panel", &root.transform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    if (fullScreen) {
        panelRect.anchorMin = {0, 0};
        panelRect.anchorMax = {1, 1};
        panelRect.sizeDelta = {0, 0};
    } else {
        // Both anchors lie on the top edge and the pivot is the panel's own top, so its 180 units
        // of height hang downwards.
        panelRect.anchorMin = {0, 1};
        panelRect.anchorMax = {1, 1};
        panelRect.pivot = {0.5f, 1};
        panelRect.sizeDelta = {0, 180};
    }
    auto& background = panel.AddComponent<Image>();
    background.color = fullScreen ? Color{0.08f, 0.09f, 0.11f, 1} : Color{0.55f, 0.12f, 0.1f, 0.92f};
    background.raycastTarget = fullScreen; // the frozen game underneath takes no presses

    GameObject& label = scene.CreateObject("Text", &panel.transform());
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    // Negative sizes shrink the label against the stretched anchors: 80 units narrower and 40
    // shorter than the panel.
    labelRect.sizeDelta = {-80, -40};
    auto& message = label.AddComponent<Text>();
    message.text = text;
    message.fontSize = fullScreen ? 44 : 40;
    message.color = Color{1, 1, 1, 1};

    // Without a positive duration no timer is added, and the notice stays until something else
    // destroys the returned root.
    if (seconds > 0) {
        root.AddComponent<NoticeTimer>().secondsLeft = seconds;
    }
    return root;
}

} // namespace engine
