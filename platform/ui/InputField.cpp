/*
 * Edits one line of text at its end: typed characters are added there and Backspace takes from
 * there, so no caret position is stored. activate() and deactivate() ask the engine to move the
 * focus, and focusChanged() records the outcome and runs the handlers for it. Typing and Backspace
 * both go through setText(), which runs the ValueChanged handlers if the text differs. m_blink is
 * the caret's clock: update() advances it, render() reads it, and an edit or a change of focus
 * sets it back to 0.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace Platform {

InputField::InputField() = default;

void InputField::setText(std::string text)
{
    repaint();
    if (text == m_text)
        return;
    m_text = std::move(text);
    notify(Event::ValueChanged);
}

void InputField::setTextWithoutNotify(std::string text)
{
    repaint();
    m_text = std::move(text);
}

void InputField::onValueChanged(std::string handler, std::function<void(std::string const&)> action)
{
    m_handlers.push_back({ Event::ValueChanged, std::move(handler), std::move(action) });
}

void InputField::onEndEdit(std::string handler, std::function<void(std::string const&)> action)
{
    m_handlers.push_back({ Event::EndEdit, std::move(handler), std::move(action) });
}

void InputField::onSelect(std::string handler, std::function<void()> action)
{
    m_handlers.push_back({ Event::Select, std::move(handler),
        [action = std::move(action)](std::string const&) { action(); } });
}

void InputField::onDeselect(std::string handler, std::function<void()> action)
{
    m_handlers.push_back({ Event::Deselect, std::move(handler),
        [action = std::move(action)](std::string const&) { action(); } });
}

void InputField::notify(Event event)
{
    // A handler may leave the scene or replace the handlers; run those present now.
    auto handlers = m_handlers;
    // A handler may call setText() while the loop runs; the copy keeps its argument valid and
    // gives the handlers of this round the same text.
    std::string const text = m_text;
    for (auto& h : handlers) {
        if (h.event == event && h.action)
            h.action(text);
    }
}

bool InputField::runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
{
    if (argument)
        return false;
    return std::any_of(
        m_handlers.begin(), m_handlers.end(), [&](Handler const& h) { return h.name == handler; });
}

void InputField::setInteractable(bool interactable)
{
    repaint();
    m_interactable = interactable;
    if (!interactable)
        deactivate();
}

void InputField::activate()
{
    if (m_interactable && isAttached())
        engine().setFocus(this);
}

void InputField::deactivate()
{
    // The focus is given up only if this field holds it, so disabling one field does not end the
    // editing of another.
    if (m_focused && isAttached() && engine().focus() == this)
        engine().setFocus(nullptr);
}

void InputField::pressEnded(Vec2, bool inside)
{
    if (inside)
        activate();
}

void InputField::focusChanged(bool focused)
{
    repaint();
    if (focused == m_focused)
        return;
    // The new state is stored before the handlers run, so one that asks or moves the focus sees
    // it. Being told the same state twice runs nothing, and on leaving, EndEdit comes before
    // Deselect.
    m_focused = focused;
    m_blink = 0;
    if (focused) {
        notify(Event::Select);
    } else {
        notify(Event::EndEdit);
        notify(Event::Deselect);
    }
}

void InputField::textTyped(std::string const& typed)
{
    repaint();
    // One line: line breaks, tabs and other control characters never go in.
    QString incoming = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    QString kept;
    // This goes by UTF-16 units. The two halves of an emoji count as surrogates, not control
    // characters, so both are kept, while "a", tab, "b" becomes "ab".
    for (QChar c : incoming) {
        if (c.category() != QChar::Other_Control)
            kept += c;
    }
    if (kept.isEmpty())
        return;
    QString current = QString::fromStdString(m_text) + kept;
    if (m_characterLimit > 0) {
        // Counted in characters as the reader sees them, so an accent stays on its letter.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, current);
        int count = 0;
        qsizetype cut = current.size();
        // With a limit of 3, "abcd" has boundaries at 1, 2 and 3, so it is cut to "abc"; a shorter
        // text runs out of boundaries and stays whole. Typing into a full field thus gives the
        // same text again, and setText() runs no handler.
        while (finder.toNextBoundary() >= 0) {
            if (++count == m_characterLimit) {
                cut = finder.position();
                break;
            }
        }
        current.truncate(cut);
    }
    m_blink = 0;
    setText(current.toStdString());
}

void InputField::keyTyped(Key key)
{
    repaint();
    if (key == Key::Return) {
        deactivate();
        return;
    }
    if (key != Key::Backspace || m_text.empty())
        return;
    QString current = QString::fromStdString(m_text);
    // One Backspace removes a whole visible character: an "e" followed by a combining accent is
    // two units but goes in one stroke.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, current);
    finder.toEnd();
    qsizetype previous = finder.toPreviousBoundary();
    current.truncate(std::max<qsizetype>(0, previous));
    m_blink = 0;
    setText(current.toStdString());
}

void InputField::update(float dt)
{
    if (m_focused) {
        // The caret shows for the first half of each period; the frame is drawn only
        // when it comes or goes.
        bool shown = m_blink < 0.53f;
        // The remainder carries over, so the rhythm does not drift: 1.05 plus a frame of 0.02
        // gives 0.01, and the caret comes back.
        m_blink = std::fmod(m_blink + dt, 1.06f);
        if (shown != (m_blink < 0.53f))
            repaint();
    }
    if (auto* hint = placeholder())
        hint->object().setActive(m_text.empty());
}

void InputField::onDestroy()
{
    // The engine must not be left with a focus that points to a destroyed field.
    if (m_focused && isAttached() && engine().focus() == this)
        engine().setFocus(nullptr);
}

Label* InputField::placeholder() const
{
    for (auto const& child : object().children()) {
        if (auto* l = child->get<Label>())
            return l;
    }
    return nullptr;
}

void InputField::render(RenderContext& context)
{
    auto& p = context.painter();
    QRectF area = context.toPixels(object().box()).adjusted(1, 1, -1, -1);
    float r = context.toPixels(Theme::radius);
    Color fill = m_interactable ? Theme::surface() : Theme::disabledFill();
    p.setBrush(RenderContext::qcolor(fill));
    p.setPen(QPen(RenderContext::qcolor(m_focused ? Theme::primary() : Theme::border()),
        context.toPixels(m_focused ? 3.f : 2.f)));
    p.drawRoundedRect(area, r, r);
    context.noteCover(area);

    // Repeated from update() because the text may have changed since then, and the hint should not
    // lie over it.
    if (auto* hint = placeholder())
        hint->object().setActive(m_text.empty());

    float pad = context.toPixels(22);
    QRectF textArea = area.adjusted(pad, 0, -pad, 0);
    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(context.toPixels(Theme::textBody)));
    QFontMetricsF metrics(font);
    QString text = QString::fromStdString(m_text);
    double width = metrics.horizontalAdvance(text);
    // A text longer than the field shows its end, where the caret is, while it is typed
    // in; otherwise its start, ending in an ellipsis, as a name reads.
    double shift = 0;
    // At one pixel per unit, a text 500 wide in an area of 300 is shifted by 206: it ends at 294
    // and the caret takes 296 to 299, just inside. A text that fits with 6 to spare gets no shift.
    if (m_focused)
        shift = std::max(0.0, width - textArea.width() + context.toPixels(6));
    else if (width > textArea.width())
        text = metrics.elidedText(text, Qt::ElideRight, textArea.width());
    // Measured again because an elided text is narrower than the whole one.
    width = metrics.horizontalAdvance(text);
    p.save();
    p.setClipRect(textArea.adjusted(0, 0, context.toPixels(4), 0));
    p.setFont(font);
    p.setPen(RenderContext::qcolor(m_interactable ? Theme::text() : Theme::disabledText()));
    QRectF line(textArea.left() - shift, textArea.top(), width + 1, textArea.height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    context.noteText(object().name(), text,
        metrics.boundingRect(line, Qt::AlignLeft | Qt::AlignVCenter, text), font.pixelSize());
    if (m_focused && m_blink < 0.53f) {
        double x = textArea.left() - shift + width + context.toPixels(2);
        double h = metrics.height();
        p.fillRect(QRectF(x, area.center().y() - h / 2, context.toPixels(3), h),
            RenderContext::qcolor(Theme::primary()));
    }
    p.restore();
}

} // namespace Platform
