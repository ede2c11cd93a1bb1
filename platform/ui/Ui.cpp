/*
 * Builds controls as child objects: each function adds a named object to the parent, attaches the
 * component and returns the new object, so that the caller can configure it further. Captions and
 * hints are child labels of the control they belong to.
 */
#include "platform/ui/Ui.h"

namespace Platform::Ui {

Object& label(Object& parent, std::string name, Rect rect, std::string text, float size, Color color,
    Label::Align align)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Label>(std::move(text), size, color, align);
    return o;
}

Object& button(
    Object& parent, std::string name, Rect rect, std::string caption, Button::Style style, float textSize)
{
    // Derived before name is moved into addChild, after which its contents can no longer be relied
    // on.
    auto captionName = name + "Text";
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Button>(style);
    // Has to stay the first child: the results scene takes the button's caption from
    // children().front().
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

Object& toggle(Object& parent, std::string name, Rect rect, std::string caption, bool isOn,
    Toggle::Style style, float textSize)
{
    auto captionName = name + "Text";
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Toggle>(isOn, style);
    // The square, a gap and the card's padding: 46 + 20 = 66 units for a check box, 46 + 20 + 28 =
    // 94 for a card.
    float left = Toggle::boxSize + 20 + (style == Toggle::Style::Card ? Toggle::cardPadding : 0);
    // Stretched over the object, less left + 12 in width and shifted by left / 2 - 6, which puts
    // the caption's left edge at left and its right edge 12 units short of the object's. A check
    // box 400 wide has its caption from 66 to 388.
    Rect captionRect { { 0, 0 }, { 1, 1 }, { left / 2 - 6, 0 }, { -left - 12, 0 }, { 0.5f, 0.5f } };
    label(o, std::move(captionName), captionRect, std::move(caption), textSize, Theme::text(),
        Label::Align::Left);
    return o;
}

Object& dropdown(Object& parent, std::string name, Rect rect)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<Dropdown>();
    return o;
}

Object& inputField(Object& parent, std::string name, Rect rect, std::string placeholder)
{
    auto hintName = name + "Placeholder";
    auto& o = parent.addChild(std::move(name), rect);
    o.add<InputField>();
    auto& hint = label(o, std::move(hintName), Rect::fill(22), std::move(placeholder), Theme::textBody,
        Theme::textMuted(), Label::Align::Left);
    hint.get<Label>()->setWrap(false);
    return o;
}

Object& scrollList(Object& parent, std::string name, Rect rect, float spacing)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<ScrollList>(spacing);
    return o;
}

Object& richLabel(Object& parent, std::string name, Rect rect, std::string text, float size, Color color,
    Label::Align align)
{
    auto& o = parent.addChild(std::move(name), rect);
    o.add<RichLabel>(std::move(text), size, color, align);
    return o;
}

} // namespace Platform::Ui
