#pragma once
// A message over everything else on screen, for what the game must tell the
// player outside its own screens: progress that cannot be saved (a banner
// that goes after a while), a start that could not happen (the whole screen).
#include "engine/core/Component.h"

#include <string>

namespace engine {

class GameObject;
class Scene;

enum class NoticeKind { Banner, FullScreen };

// Removes its object once its time is up (unscaled seconds; 0 keeps it).
class NoticeTimer : public Component {
public:
    float secondsLeft = 0;
    void Update() override;
};

// Draws above every canvas of the scene. Returns the notice's root object,
// named "Notice"; its text is on the child "Text".
GameObject& ShowNotice(Scene& scene, const std::string& text, NoticeKind kind, float seconds = 0);

} // namespace engine
