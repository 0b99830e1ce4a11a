#pragma once

namespace engine {

// Registers Canvas, RectTransform, Image, Text, Button, Slider and Joystick.
void RegisterUiTypes();

} // namespace engine
