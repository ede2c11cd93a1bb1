#pragma once

#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Panel.h"
#include "platform/RichLabel.h"
#include "platform/ScrollList.h"
#include "platform/Theme.h"
#include "platform/Toggle.h"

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
