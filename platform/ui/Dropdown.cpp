/*
 * Shows the selected option in a box and opens a separate list over the scene to choose from. A
 * completed press calls open(), which adds the list object to the scene root; only a weak handle
 * to it is kept here, and close() destroys the list through it. The selection is an index clamped
 * to the options: setValue() runs the handlers when it changes, setValueWithoutNotify() does not.
 */
#include "platform/ui/Dropdown.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/DropdownList.h"
#include "platform/ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>

namespace Platform {

Dropdown::Dropdown() = default;

Dropdown::~Dropdown() = default;

// The selection returns to 0 without running the handlers.
void Dropdown::clearOptions()
{
    repaint();
    m_options.clear();
    m_value = 0;
}

void Dropdown::addOption(std::string option)
{
    repaint();
    m_options.push_back(std::move(option));
}

void Dropdown::addOptions(std::vector<std::string> const& options)
{
    repaint();
    m_options.insert(m_options.end(), options.begin(), options.end());
}

// With three options, -1 becomes 0 and 7 becomes 2. Without options the result is 0, which is no
// valid index, so selectedText() tests for an empty list itself.
int Dropdown::clamp(int index) const
{
    if (m_options.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::setValue(int index)
{
    repaint();
    // Clamping comes before the comparison: with three options and 2 selected, a call with 9
    // becomes 2 and runs no handler. The new value is stored before the handlers run, so they can
    // read it back from the dropdown.
    index = clamp(index);
    if (index == m_value)
        return;
    m_value = index;
    m_handlers.run(m_value);
}

void Dropdown::setValueWithoutNotify(int index)
{
    repaint();
    m_value = clamp(index);
}

std::string Dropdown::selectedText() const
{
    return m_options.empty() ? std::string {} : m_options[static_cast<size_t>(clamp(m_value))];
}

void Dropdown::onValueChanged(std::string handler, std::function<void(int)> action)
{
    m_handlers.add(std::move(handler), std::move(action));
}

void Dropdown::setInteractable(bool interactable)
{
    repaint();
    m_interactable = interactable;
    // An open list must not go on offering choices for a disabled dropdown.
    if (!interactable)
        close();
}

void Dropdown::open()
{
    repaint();
    // A second list is never opened over the first, and without an attached engine there is no
    // scene root to add one to.
    if (m_list || !isAttached() || m_options.empty())
        return;
    // The list lies over the whole scene, last in drawing order, so that it covers
    // everything and takes every press until it closes.
    auto& list = engine().sceneRoot().addChild(object().name() + "Lista", Rect::fill());
    // The list works on this dropdown by reference, so it must not outlive it; onDestroy() sees to
    // that.
    list.add<DropdownList>(*this);
    m_list = list.weak();
}

void Dropdown::close()
{
    repaint();
    // The list may already be gone, in which case the handle gives null. The handle is reset in
    // either case, so that open() can make a new list.
    if (auto* list = m_list.get(); list && isAttached())
        engine().destroy(*list);
    m_list = {};
}

std::optional<Box> Dropdown::revealOption(int index)
{
    // There is a box to return only while the list is open and the index names an option.
    auto* list = m_list.get();
    if (!list || index < 0 || index >= static_cast<int>(m_options.size()))
        return std::nullopt;
    return list->get<DropdownList>()->reveal(index);
}

void Dropdown::pressBegan(Vec2)
{
    m_pressed = m_interactable;
}

void Dropdown::pressEnded(Vec2, bool inside)
{
    // The flag is cleared wherever the release lands. Interactability is tested again because it
    // can change while the press is held.
    bool wasPressed = std::exchange(m_pressed, false);
    if (inside && wasPressed && m_interactable)
        open();
}

bool Dropdown::runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
{
    // Dropdown handlers take no bound argument, so a name with one never matches.
    return !argument && m_handlers.contains(handler, std::nullopt);
}

// The list is a child of the scene root, not of this object, so it has to be closed explicitly
// here.
void Dropdown::onDestroy()
{
    close();
}

void Dropdown::render(RenderContext& context)
{
    auto& p = context.painter();
    QRectF area = context.toPixels(object().box()).adjusted(1, 1, -1, -1);
    float r = context.toPixels(Theme::radius);
    bool open = isOpen();
    Color fill = !m_interactable ? Theme::disabledFill()
        : (m_pressed || open)    ? Theme::primarySoft()
                                 : Theme::surface();
    Color border = open ? Theme::primary() : Theme::border();
    p.setBrush(RenderContext::qcolor(fill));
    p.setPen(QPen(RenderContext::qcolor(border), context.toPixels(open ? 3.f : 2.f)));
    p.drawRoundedRect(area, r, r);
    context.noteCover(area);

    float pad = context.toPixels(22);
    float chevron = context.toPixels(14);
    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(context.toPixels(m_textSize)));
    p.setFont(font);
    // With a placeholder, option 0 is a prompt rather than a choice and is drawn muted.
    bool hint = m_placeholder && m_value == 0;
    Color text = !m_interactable ? Theme::disabledText() : hint ? Theme::textMuted() : Theme::text();
    p.setPen(RenderContext::qcolor(text));
    // The right inset leaves room for the arrow with one pad on each side of it: at a scale of 1
    // that is 22 + 14 + 22 = 58 pixels.
    QRectF textArea = area.adjusted(pad, 0, -(pad * 2 + chevron), 0);
    // Text too wide for the area is cut with an ellipsis, and noteText() receives this shortened
    // string, the one really drawn.
    QString shown = QFontMetricsF(font).elidedText(
        QString::fromStdString(selectedText()), Qt::ElideRight, textArea.width());
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    context.noteText(object().name(), shown,
        QFontMetricsF(font).boundingRect(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown),
        font.pixelSize());

    QPointF c(area.right() - pad - chevron / 2, area.center().y());
    QPainterPath arrow;
    arrow.moveTo(c.x() - chevron / 2, c.y() - chevron / 4);
    arrow.lineTo(c.x(), c.y() + chevron / 4);
    arrow.lineTo(c.x() + chevron / 2, c.y() - chevron / 4);
    QPen pen(RenderContext::qcolor(m_interactable ? Theme::primary() : Theme::disabledText()),
        context.toPixels(4));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // The brush still holds the box's fill, and drawPath() would fill the open arrow with it as a
    // triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
}

} // namespace Platform
