#pragma once
// A text label. The renderer lays the text out in the element's rect.
#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <class E> struct EnumNames;
template <> struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::TopLeft, "TopLeft"},        {TextAlignment::Top, "Top"},
        {TextAlignment::TopRight, "TopRight"},      {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},          {TextAlignment::Right, "Right"},
        {TextAlignment::BottomLeft, "BottomLeft"},  {TextAlignment::Bottom, "Bottom"},
        {TextAlignment::BottomRight, "BottomRight"}};
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36; // canvas units
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    // Labels let presses through unless told otherwise, so a counter drawn
    // over the joystick area does not swallow drags.
    Text() { raycastTarget = false; }

    void SetText(std::string value) { text = std::move(value); }

    template <class F> static void Fields(F& f) {
        Graphic::Fields(f);
        f("text", &Text::text);
        f("fontSize", &Text::fontSize);
        f("alignment", &Text::alignment);
        f("bold", &Text::bold);
    }
};

} // namespace engine
