/*
 * Draws an on/off control and turns a finished press into a change of state. pressBegan marks the
 * control as pressed; pressEnded clears the mark and, for a release inside, flips the state
 * through setIsOn, which stores it and runs the registered handlers. render works from the same
 * fields on each paint.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

#include <QPainterPath>

namespace Platform {

Toggle::Toggle(bool isOn, Style style)
    : m_isOn(isOn)
    , m_style(style)
{
}

void Toggle::setIsOn(bool isOn)
{
    repaint();
    if (m_isOn == isOn)
        return;
    // Stored before the handlers run, so a handler that calls isOn() reads the new state, and one
    // that sets the same state again returns above without running them a second time.
    m_isOn = isOn;
    m_handlers.run(m_isOn);
}

void Toggle::onValueChanged(
    std::string handler, std::function<void(bool)> action, std::optional<std::string> argument)
{
    m_handlers.add(std::move(handler), std::move(action), std::move(argument));
}

void Toggle::pressBegan(Vec2)
{
    // Takes the value of m_interactable, so a press on a disabled control leaves it unpressed and
    // its release flips nothing.
    assignAndRepaint(m_pressed, m_interactable);
}

void Toggle::pressEnded(Vec2, bool inside)
{
    // Kept before the next line clears it; m_interactable is tested again below because the
    // control may have been disabled while the press was held.
    bool wasPressed = m_pressed;
    assignAndRepaint(m_pressed, false);
    if (inside && wasPressed && m_interactable)
        setIsOn(!m_isOn);
}

bool Toggle::runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
{
    return m_handlers.contains(handler, argument);
}

Label* Toggle::caption() const
{
    return object().getInDirectChildren<Label>();
}

void Toggle::render(RenderContext& context)
{
    auto& p = context.painter();
    Box box = object().box();
    bool down = m_pressed && m_interactable;
    if (m_style == Style::Card) {
        QRectF area = context.toPixels(box);
        float r = context.toPixels(Theme::radius);
        Color fill = !m_interactable ? Theme::disabledFill()
            : down                   ? Theme::surfacePressed()
            : m_isOn                 ? Theme::primarySoft()
                                     : Theme::surface();
        Color border = m_isOn && m_interactable ? Theme::primary() : Theme::border();
        p.setBrush(RenderContext::qcolor(fill));
        p.setPen(QPen(RenderContext::qcolor(border), context.toPixels(m_isOn ? 4.f : 2.f)));
        p.drawRoundedRect(area.adjusted(2, 2, -2, -2), r, r);
    }

    float inset = m_style == Style::Card ? cardPadding : 0;
    // Without a set centre, a check box is centred 0 + 23 = 23 units from the left edge and a
    // card's 28 + 23 = 51, so the square starts at 0 or at the card's padding.
    Vec2 at = m_boxAt.value_or(Vec2 { inset + boxSize / 2, box.height / 2 });
    Box check { box.x + at.x - boxSize / 2, box.y + at.y - boxSize / 2, boxSize, boxSize };
    QRectF square = context.toPixels(check);
    float r = context.toPixels(10);
    Color on = m_interactable ? Theme::primary() : Theme::disabledText();
    if (m_isOn) {
        p.setPen(Qt::NoPen);
        p.setBrush(RenderContext::qcolor(down ? Theme::primaryPressed() : on));
        p.drawRoundedRect(square, r, r);
        QPainterPath tick;
        // Fractions of the square keep the tick's shape at any scale; pixel y grows downwards, so
        // the middle point at 0.70 is the lowest.
        tick.moveTo(square.left() + square.width() * 0.24, square.top() + square.height() * 0.52);
        tick.lineTo(square.left() + square.width() * 0.43, square.top() + square.height() * 0.70);
        tick.lineTo(square.left() + square.width() * 0.77, square.top() + square.height() * 0.32);
        QPen pen(RenderContext::qcolor(Theme::onPrimary()), context.toPixels(6));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.setBrush(RenderContext::qcolor(down ? Theme::surfacePressed() : Theme::surface()));
        p.setPen(QPen(RenderContext::qcolor(m_interactable ? Theme::textMuted() : Theme::disabledText()),
            context.toPixels(3)));
        p.drawRoundedRect(square.adjusted(1, 1, -1, -1), r, r);
    }
    // Set on each paint, so it replaces a colour given to the caption elsewhere.
    if (auto* label = caption())
        label->setColor(m_interactable ? Theme::text() : Theme::disabledText());
}

} // namespace Platform
