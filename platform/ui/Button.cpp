/*
 * Turns a press that begins and ends on the button into a run of its handlers, and draws the
 * button in colours that follow its style and state. pressBegan() arms m_pressed; pressEnded()
 * disarms it and calls press() if the release counts. render() chooses colours by style, lets the
 * non-interactable state override them, paints the shape and passes the text colour to the
 * caption.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Label.h"

namespace Platform {

Button::Button(Style style)
    : m_style(style)
{
}

void Button::onPress(std::string handler, std::function<void()> action, std::optional<std::string> argument)
{
    m_handlers.add(std::move(handler), std::move(action), std::move(argument));
}

// Does not look at m_interactable: that check belongs to pressEnded(), so a direct call runs the
// handlers in either state.
void Button::press()
{
    m_handlers.run();
}

void Button::pressBegan(Vec2)
{
    // Shown pressed at once, also inside a cached layer.
    assignAndRepaint(m_pressed, m_interactable);
}

void Button::pressEnded(Vec2, bool inside)
{
    // The flag is read and cleared before the handlers run, so they see a released button. The
    // button must have been interactable when the press began and still be so at its end.
    bool wasPressed = m_pressed;
    assignAndRepaint(m_pressed, false);
    if (inside && wasPressed && m_interactable)
        press();
}

bool Button::runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
{
    return m_handlers.contains(handler, argument);
}

Label* Button::caption() const
{
    return object().getInDirectChildren<Label>();
}

void Button::render(RenderContext& context)
{
    Color fill;
    Color text;
    Color border { 0, 0, 0, 0 };
    bool down = m_pressed && m_interactable;
    switch (m_style) {
    case Style::Primary:
        fill = down ? Theme::primaryPressed() : Theme::primary();
        text = Theme::onPrimary();
        break;
    case Style::Danger:
        fill = down ? Color::rgb(150, 26, 38) : Theme::danger();
        text = Theme::onPrimary();
        break;
    case Style::Secondary:
        fill = down ? Theme::primarySoft() : Theme::surface();
        text = Theme::primary();
        border = Theme::primary();
        break;
    case Style::Quiet:
        fill = down ? Theme::surfacePressed() : Color { 0, 0, 0, 0 };
        text = Theme::text();
        break;
    case Style::Custom:
        // Pressing darkens the three colour channels by 15 percent and keeps the alpha: a red of
        // 0.8 becomes 0.68.
        fill = down ? Color { m_color.r * 0.85f, m_color.g * 0.85f, m_color.b * 0.85f, m_color.a } : m_color;
        text = Theme::text();
        border = Theme::border();
        break;
    }
    // Being chosen changes the look only while the button cannot be pressed; otherwise the style's
    // colours stand.
    if (!m_interactable && m_chosen) {
        fill = Theme::primary();
        text = Theme::onPrimary();
        border = { 0, 0, 0, 0 };
    } else if (!m_interactable) {
        fill = m_style == Style::Quiet ? Color { 0, 0, 0, 0 } : Theme::disabledFill();
        text = Theme::disabledText();
        border = { 0, 0, 0, 0 };
    }

    auto& p = context.painter();
    QRectF area = context.toPixels(object().box());
    float r = context.toPixels(m_radius);
    // A button without visible fill or border draws no shape. The stamp is tried first, and when
    // it returns false the same rectangle, radius, colours and line width are painted directly, so
    // keep the two in step.
    if ((fill.a > 0 || border.a > 0)
        && !m_stamp.draw(context, area.adjusted(1, 1, -1, -1), r, RenderContext::qcolor(fill),
            RenderContext::qcolor(border), border.a > 0 ? context.toPixels(3) : 0)) {
        p.setBrush(RenderContext::qcolor(fill));
        if (border.a > 0)
            p.setPen(QPen(RenderContext::qcolor(border), context.toPixels(3)));
        else
            p.setPen(Qt::NoPen);
        p.drawRoundedRect(area.adjusted(1, 1, -1, -1), r, r);
        if (fill.a >= 1)
            context.noteCover(area);
    }
    // An interactable Custom button leaves the caption's colour as it is.
    if (m_style != Style::Custom || !m_interactable) {
        if (auto* label = caption())
            label->setColor(text);
    }
}

} // namespace Platform
