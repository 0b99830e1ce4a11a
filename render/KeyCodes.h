#pragma once
// Keys by scancode: the USB HID usage numbers SDL's scancodes use, which the
// page also sends (its KeyboardEvent.code table maps to the same numbers).
#include "engine/core/Input.h"

namespace render {

// Engine key of a scancode (Unknown for keys the game does not use).
engine::Key KeyFromScancode(int scancode);

} // namespace render
