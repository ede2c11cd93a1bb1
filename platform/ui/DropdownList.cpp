/*
 * Shows a dropdown's options as a scrolling panel and turns presses, drags and the wheel into
 * scrolling, a choice or closing. The geometry starts in listBox(), worked out afresh from the
 * owner's box and option count at each call; scrolling, hit testing and drawing build on it, in
 * canvas units with y running upwards. m_scroll is how far the view lies below the top of the
 * first option, so it grows towards later ones. A press records the state that its moves and
 * release read, and a drag leaves a velocity for update() to run down.
 */
#include "platform/ui/DropdownList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Travel that turns a tap into a scroll, as for every other drag.
constexpr float dragDistance = 24;
} // namespace

DropdownList::DropdownList(Dropdown& owner)
    : m_owner(owner.weak<Dropdown>())
{
}

int DropdownList::optionCount() const
{
    auto* owner = m_owner.get();
    return owner ? static_cast<int>(owner->options().size()) : 0;
}

// The height holds at most visibleRows rows and 8 units of padding at each end: 10 options give 76
// * 7 + 16 = 548, 3 give 244. The box goes below the field if it fits, else above, else to the
// middle of the canvas.
Box DropdownList::listBox() const
{
    auto* owner = m_owner.get();
    if (!owner)
        return {};
    Box field = owner->object().box();
    Box canvas = engine().canvasBox();
    float height = rowHeight * static_cast<float>(std::min(optionCount(), visibleRows)) + 16;
    float width = std::max(field.width, 260.f);
    // The inner max keeps the upper bound from falling under the lower one on a narrow canvas;
    // std::clamp is undefined for crossed bounds.
    float x = std::clamp(
        field.x, Theme::margin / 2, std::max(Theme::margin / 2, canvas.width - width - Theme::margin / 2));
    float gap = 8;
    float below = field.y - gap - height;
    float above = field.y + field.height + gap;
    float y;
    if (below >= Theme::margin / 2)
        y = below;
    else if (above + height <= canvas.height - Theme::margin / 2)
        y = above;
    else
        y = std::max(Theme::margin / 2, (canvas.height - height) / 2);
    return { x, y, width, height };
}

float DropdownList::maxScroll() const
{
    return std::max(0.f, rowHeight * static_cast<float>(optionCount()) - (listBox().height - 16));
}

void DropdownList::setScroll(float scroll)
{
    repaint();
    m_scroll = std::clamp(scroll, 0.f, maxScroll());
}

void DropdownList::start()
{
    // Open on the chosen option, in the middle of the box where the list allows.
    if (auto* owner = m_owner.get()) {
        float visible = listBox().height - 16;
        int at = owner->value();
        if (at == 0 && owner->m_placeholder && owner->m_opening)
            at = owner->clamp(*owner->m_opening);
        // With 10 options, option 5 has its top at 380; less (532 - 76) / 2 = 228 that gives 152.
        // Near either end the clamp in setScroll wins.
        setScroll(rowHeight * static_cast<float>(at) - (visible - rowHeight) / 2);
    }
}

// Scrolls by the least that shows the whole row: from offset 0 with 10 options, index 8 ends at
// 684, past the 532 in view, so the offset becomes 152. The index is not checked here; the caller
// must pass an existing option.
Box DropdownList::reveal(int index)
{
    Box box = listBox();
    float visible = box.height - 16;
    float top = rowHeight * static_cast<float>(index);
    if (top < m_scroll)
        setScroll(top);
    else if (top + rowHeight > m_scroll + visible)
        setScroll(top + rowHeight - visible);
    float rowTop = box.y + box.height - 8 - (top - m_scroll);
    return { box.x, rowTop - rowHeight, box.width, rowHeight };
}

int DropdownList::rowAt(Vec2 p) const
{
    Box box = listBox();
    if (!box.contains(p))
        return -1;
    float fromTop = box.y + box.height - 8 - p.y + m_scroll;
    // A plain cast would round towards zero: 4 units into the top padding at offset 0 is -4 / 76,
    // which has to become row -1, not row 0.
    int row = static_cast<int>(std::floor(fromTop / rowHeight));
    return row >= 0 && row < optionCount() ? row : -1;
}

void DropdownList::update(float dt)
{
    auto* owner = m_owner.get();
    if (!owner || !owner->isActiveAndEnabled() || !owner->interactable()) {
        engine().destroy(object());
        return;
    }
    if (!m_dragging && m_velocity != 0) {
        setScroll(m_scroll + m_velocity * dt);
        // The power of dt makes the slowdown independent of the frame rate: 5% of the speed is
        // left after a second, so a glide at 1000 units a second ends after about 1.3 seconds.
        m_velocity *= std::pow(0.05f, dt);
        if (std::abs(m_velocity) < 20)
            m_velocity = 0;
    }
}

bool DropdownList::takeBackKey()
{
    auto* owner = m_owner.get();
    if (!owner)
        return false;
    owner->close();
    return true;
}

void DropdownList::wheelScrolled(float canvasUnits)
{
    m_velocity = 0;
    setScroll(m_scroll + canvasUnits);
}

void DropdownList::pressBegan(Vec2 p)
{
    m_pressStart = p;
    m_lastY = p.y;
    m_dragging = false;
    // A finger that lands while the list still glides stops it and picks nothing.
    bool gliding = m_velocity != 0;
    m_velocity = 0;
    m_startedInside = listBox().contains(p);
    m_pressedRow = gliding ? -1 : rowAt(p);
}

void DropdownList::pressMoved(Vec2 p)
{
    if (!m_startedInside)
        return;
    if (!m_dragging && distance(p, m_pressStart) >= dragDistance) {
        m_dragging = true;
        m_pressedRow = -1;
    }
    if (m_dragging) {
        // A finger moving up gives a positive dy and brings later options into view. m_lastY also
        // follows the finger before the drag begins, so the list does not jump by the whole drag
        // distance when it starts.
        float dy = p.y - m_lastY;
        setScroll(m_scroll + dy);
        double dt = engine().deltaTime();
        if (dt > 0)
            m_velocity = static_cast<float>(dy / dt);
    }
    m_lastY = p.y;
}

void DropdownList::pressEnded(Vec2 p, bool)
{
    auto* owner = m_owner.get();
    bool wasDragging = std::exchange(m_dragging, false);
    int pressed = std::exchange(m_pressedRow, -1);
    if (!owner)
        return;
    if (wasDragging)
        return;
    if (!m_startedInside) {
        if (!listBox().contains(p))
            owner->close();
        return;
    }
    int row = rowAt(p);
    // The finger must lift over the row it landed on: sliding 20 units from row 3 into row 4 is
    // too short for a drag, but chooses nothing.
    if (row >= 0 && row == pressed) {
        // Closing first: a handler may replace the options or leave the scene.
        owner->close();
        owner->setValue(row);
    }
}

void DropdownList::render(RenderContext& context)
{
    auto* owner = m_owner.get();
    if (!owner)
        return;
    auto& p = context.painter();
    Box box = listBox();
    QRectF area = context.toPixels(box);
    float r = context.toPixels(Theme::radius);
    for (int i = 4; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 20, 40, 12));
        p.drawRoundedRect(area.translated(0, context.toPixels(3.f * i)).adjusted(-i, -i, i, i), r + i, r + i);
    }
    p.setBrush(RenderContext::qcolor(Theme::surface()));
    p.setPen(QPen(RenderContext::qcolor(Theme::border()), context.toPixels(2)));
    p.drawRoundedRect(area, r, r);
    context.noteCover(area);

    Box inner { box.x, box.y + 8, box.width, box.height - 16 };
    p.save();
    p.setClipRect(context.toPixels(inner));
    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(context.toPixels(owner->textSize())));
    p.setFont(font);
    QFontMetricsF metrics(font);
    auto const& options = owner->options();
    // Offset 152 starts at row 2, and the loop ends at the first row wholly below the view, so a
    // long list costs no more to draw.
    int first = std::max(0, static_cast<int>(m_scroll / rowHeight));
    for (int i = first; i < static_cast<int>(options.size()); ++i) {
        float top = inner.y + inner.height - (rowHeight * static_cast<float>(i) - m_scroll);
        if (top <= inner.y)
            break;
        Box row { inner.x + 8, top - rowHeight, inner.width - 16, rowHeight };
        QRectF rowArea = context.toPixels(row);
        bool chosen = i == owner->value();
        if (chosen || i == m_pressedRow) {
            p.setPen(Qt::NoPen);
            p.setBrush(
                RenderContext::qcolor(i == m_pressedRow ? Theme::surfacePressed() : Theme::primarySoft()));
            p.drawRoundedRect(rowArea.adjusted(0, 2, 0, -2), r * 0.6, r * 0.6);
        }
        bool hint = i == 0 && owner->m_placeholder;
        p.setPen(RenderContext::qcolor(chosen ? Theme::primary()
                : hint                        ? Theme::textMuted()
                                              : Theme::text()));
        QRectF textArea = rowArea.adjusted(context.toPixels(18), 0, -context.toPixels(18), 0);
        QString shown = metrics.elidedText(
            QString::fromStdString(options[static_cast<size_t>(i)]), Qt::ElideRight, textArea.width());
        p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
        context.noteText(object().name() + " option " + std::to_string(i), shown,
            metrics.boundingRect(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown), font.pixelSize());
    }
    p.restore();

    float content = rowHeight * static_cast<float>(options.size());
    if (content > inner.height) {
        // The bar's share of the view is the view's share of the content, with a minimum of 40:
        // 532 of 760 gives 372.4, leaving 159.6 of travel, and offset 152 of 228 lowers the bar by
        // 106.4.
        float barHeight = std::max(40.f, inner.height * inner.height / content);
        float travel = inner.height - barHeight;
        float top = inner.y + inner.height - (maxScroll() > 0 ? m_scroll / maxScroll() * travel : 0);
        Box bar { box.x + box.width - 12, top - barHeight, 5, barHeight };
        p.setPen(Qt::NoPen);
        p.setBrush(RenderContext::qcolor(Theme::textMuted().withAlpha(0.45f)));
        p.drawRoundedRect(context.toPixels(bar), context.toPixels(2.5f), context.toPixels(2.5f));
    }
}

} // namespace Platform
