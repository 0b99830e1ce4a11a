#pragma once
// Perception: reads one frame of the running game as a person sees it (HUD
// labels, open windows and their buttons, what stands on the map) into a Sight.
#include "autoplay/Sight.h"

#include <memory>

namespace engine {
class World;
} // namespace engine

namespace autoplay {

class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    // Throws std::runtime_error when the scene lacks the player or the HUD.
    Sight Read(engine::World& world);

private:
    struct Index; // what stands in the scene, found once per loaded scene
    std::unique_ptr<Index> index;
    int indexedLoad = -1;
};

// "12/40" -> {12, 40}; a lone number n -> {0, n}; anything else -> {0, 0}.
std::pair<int, int> ParseFraction(const std::string& text);

} // namespace autoplay
