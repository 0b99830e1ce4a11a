/*
 * Clamps the fill; Awake() sends its initial value through here too, so 1.5 becomes 1.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fill = math::Clamp01(amount);
}

} // namespace engine
