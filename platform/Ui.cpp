/*
 * Each builder adds a child object to the parent, puts the control's component on it and returns
 * the object, so that the caller can go on working with it.
 */
#include "platform/Ui.h"

namespace Platform::Ui {

Object& label(Object& parent, std::string name, Rect rect, std::string text, float size, Color color, Label::Align align)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Label>(std::move(text), size, color, align);
    return o;
}

Object& button(Object& parent, std::string name, Rect rect, std::string caption, Button::Style style, float textSize)
{
    // Made before name is moved into addChild(), after which its content can't be relied on; a
    // button "Save" gets the child "SaveText".
    auto captionName = name + "Text";
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Button>(style);
    auto& text = o.addChild(std::move(captionName), Rect::fill(12));
    auto& l = text.add<Label>(std::move(caption), textSize, Theme::onPrimary());
    l.setBold(true);
    return o;
}

Object& panel(Object& parent, std::string name, Rect rect, Color fill, float radius)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Panel>(fill, radius);
    return o;
}

Object& image(Object& parent, std::string name, Rect rect, std::string path)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Image>(std::move(path));
    return o;
}

}
