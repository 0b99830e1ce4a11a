/*
 * Pairs UI component classes with text names in the global type registry. The names are separate
 * string literals, so renaming a C++ class leaves its registered name as it was until the string
 * is edited too.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterComponent<Canvas>("Canvas");
    r.RegisterComponent<RectTransform>("RectTransform");
    r.RegisterComponent<Image>("Image");
    r.RegisterComponent<Text>("Text");
    r.RegisterComponent<Button>("Button");
    r.RegisterComponent<Slider>("Slider");
    r.RegisterComponent<Joystick>("Joystick");
}

} // namespace engine
