#pragma once

#include "platform/Button.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Panel.h"
#include "platform/Theme.h"

#include <string>

// Builders for the usual controls in the house look, so that scenes read as layouts.
namespace Platform::Ui {

Object& label(Object& parent, std::string name, Rect rect, std::string text, float size = Theme::textBody,
    Color color = Theme::text(), Label::Align align = Label::Align::Center);

// A button whose caption is a child label named after the button with "Text" appended.
Object& button(Object& parent, std::string name, Rect rect, std::string caption,
    Button::Style style = Button::Style::Primary, float textSize = Theme::textLarge);

Object& panel(Object& parent, std::string name, Rect rect, Color fill = Theme::surface(), float radius = Theme::radius);

Object& image(Object& parent, std::string name, Rect rect, std::string path);

}
