#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Toggle.h"

#include <string>

// Builders for the usual controls in the house look, so that scenes read as layouts.
namespace Platform::Ui {

Object& label(Object& parent, std::string name, Rect rect, std::string text, float size = Theme::textBody,
    Color color = Theme::text(), Label::Align align = Label::Align::Center);

// A button whose caption is a child label named after the button with "Text" appended.
Object& button(Object& parent, std::string name, Rect rect, std::string caption,
    Button::Style style = Button::Style::Primary, float textSize = Theme::textLarge);

Object& panel(
    Object& parent, std::string name, Rect rect, Color fill = Theme::surface(), float radius = Theme::radius);

Object& image(Object& parent, std::string name, Rect rect, std::string path);

// A check box or checkable card whose caption is a child label named NAME + "Text".
Object& toggle(Object& parent, std::string name, Rect rect, std::string caption, bool isOn,
    Toggle::Style style = Toggle::Style::Checkbox, float textSize = Theme::textBody);

Object& dropdown(Object& parent, std::string name, Rect rect);

// A text field whose hint is a child label named NAME + "Placeholder".
Object& inputField(Object& parent, std::string name, Rect rect, std::string placeholder = {});

Object& scrollList(Object& parent, std::string name, Rect rect, float spacing = 12);

Object& richLabel(Object& parent, std::string name, Rect rect, std::string text, float size = Theme::textBody,
    Color color = Theme::text(), Label::Align align = Label::Align::Left);

} // namespace Platform::Ui
