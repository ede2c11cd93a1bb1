/*
 * Scrolls a column of rows by placing them again for each new offset, where 0 shows the top and
 * maxScroll() the end. The rows are either the object's own children, stacked by layout(), or,
 * after setRows(), objects that syncRows() builds and destroys around the view. Drags, the wheel,
 * gliding and direct calls change m_scroll, then layoutIfChanged() picks the mode and skips the
 * work when nothing it compares has changed. A drag leaves its speed in m_velocity, which update()
 * spends once the finger is up.
 */
#include "platform/ui/ScrollList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ScrollList::ScrollList(float spacing, float padding)
    : m_spacing(spacing)
    , m_padding(padding)
{
}

std::optional<Box> ScrollList::clipsChildrenTo() const
{
    return object().box();
}

void ScrollList::setRows(int count, float rowHeight, std::function<std::unique_ptr<Object>(int)> makeRow)
{
    repaint();
    for (auto& [index, row] : m_rows) {
        if (auto* o = row.get(); o && !o->pendingDestroy() && isAttached())
            engine().destroy(*o);
    }
    m_rows.clear();
    m_onDemand = true;
    m_rowCount = std::max(0, count);
    m_rowHeight = rowHeight;
    m_makeRow = std::move(makeRow);
    // Forces a sync even when offset and width are as before, since the new rows would otherwise
    // not be built.
    m_rowsChanged = true;
    // maxScroll() reads the mode, count and row height, so the clamp must follow their assignment.
    m_scroll = std::clamp(m_scroll, 0.f, maxScroll());
    layoutIfChanged();
}

Object* ScrollList::rowObject(int index) const
{
    auto it = m_rows.find(index);
    if (it == m_rows.end())
        return nullptr;
    auto* o = it->second.get();
    return o && !o->pendingDestroy() ? o : nullptr;
}

float ScrollList::rowTop(int index) const
{
    // Measured down from the top of the content: with padding 10, height 80 and spacing 12, row 2
    // starts at 10 + 2 x 92 = 194.
    return m_padding + static_cast<float>(index) * (m_rowHeight + m_spacing);
}

void ScrollList::syncRows()
{
    float view = object().box().height;
    // With a pitch of 100, no padding, an offset of 1000 and a view of 600, rows 8 to 18 are
    // wanted, cut to those that exist. A pitch of zero would divide by zero, so it asks for row 0
    // alone. With no rows, last becomes -1 and none is built.
    float pitch = m_rowHeight + m_spacing;
    // Two rows more on each side, so that a drag never shows a gap before the next frame.
    int first = pitch > 0 ? static_cast<int>(std::floor((m_scroll - m_padding) / pitch)) - 2 : 0;
    int last = pitch > 0 ? static_cast<int>(std::ceil((m_scroll + view - m_padding) / pitch)) + 2 : 0;
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    // Entries whose object was destroyed elsewhere are dropped too, so that the next loop can
    // build the row again if it is in range.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        auto* o = it->second.get();
        bool gone = !o || o->pendingDestroy();
        if (!gone && (it->first < first || it->first > last) && isAttached()) {
            engine().destroy(*o);
            gone = true;
        }
        it = gone ? m_rows.erase(it) : std::next(it);
    }
    for (int i = first; i <= last && m_makeRow; ++i) {
        if (m_rows.contains(i))
            continue;
        auto row = m_makeRow(i);
        if (!row)
            continue;
        // The weak reference is taken before the move hands ownership to the parent object; m_rows
        // itself keeps no row alive.
        m_rows[i] = row->weak();
        object().addChild(std::move(row));
    }
    for (auto& [index, row] : m_rows) {
        Rect r;
        r.anchorMin = { 0, 1 };
        r.anchorMax = { 1, 1 };
        r.pivot = { 0.5f, 1 };
        // The width is relative to the list's: with padding 10 a row is 20 + 18 = 38 narrower, and
        // the shift of 9 to the left leaves 10 free on the left and 28 on the right, lane
        // included.
        r.size = { -2 * m_padding - barLane, m_rowHeight };
        r.position = { -barLane / 2, -rowTop(index) + m_scroll };
        row->setRect(r);
    }
    m_contentHeight = contentHeight();
}

float ScrollList::contentHeight() const
{
    if (m_onDemand)
        return 2 * m_padding + static_cast<float>(m_rowCount) * m_rowHeight
            + m_spacing * static_cast<float>(std::max(0, m_rowCount - 1));
    float height = 2 * m_padding;
    int rows = 0;
    for (auto const& child : object().children()) {
        if (!child->activeSelf() || child->pendingDestroy())
            continue;
        height += child->rect().size.y;
        ++rows;
    }
    // Spacing stands only between rows: three of 80 with spacing 12 and padding 10 make 20 + 240 +
    // 24 = 284.
    return height + m_spacing * static_cast<float>(std::max(0, rows - 1));
}

float ScrollList::maxScroll() const
{
    return std::max(0.f, contentHeight() - object().box().height);
}

void ScrollList::setScrollOffset(float offset)
{
    repaint();
    m_velocity = 0;
    m_scroll = std::clamp(offset, 0.f, maxScroll());
    layoutIfChanged();
}

// Moves no further than needed: a row above the view is aligned to its top, one below it to its
// bottom, and one that shows whole stays. A target that is not an active child changes nothing.
void ScrollList::scrollTo(Object const& target)
{
    float top = m_padding;
    for (auto const& child : object().children()) {
        if (!child->activeSelf() || child->pendingDestroy())
            continue;
        float h = child->rect().size.y;
        if (child.get() == &target) {
            float view = object().box().height;
            if (top < m_scroll)
                setScrollOffset(top);
            else if (top + h > m_scroll + view)
                setScrollOffset(top + h - view);
            return;
        }
        top += h + m_spacing;
    }
}

void ScrollList::layout()
{
    float top = m_padding;
    size_t count = 0;
    for (auto const& child : object().children()) {
        if (!child->activeSelf() || child->pendingDestroy())
            continue;
        float h = child->rect().size.y;
        // Each row keeps its height and spans the width but for the scroll bar's lane.
        Rect r;
        r.anchorMin = { 0, 1 };
        r.anchorMax = { 1, 1 };
        r.pivot = { 0.5f, 1 };
        r.size = { -2 * m_padding - barLane, h };
        r.position = { -barLane / 2, -top + m_scroll };
        child->setRect(r);
        top += h + m_spacing;
        ++count;
    }
    // The loop also added spacing after the last row; taking it off makes the height agree with
    // contentHeight().
    m_contentHeight = top - (count ? m_spacing : 0) + m_padding;
}

void ScrollList::layoutIfChanged()
{
    if (m_onDemand) {
        float width = object().box().width;
        if (!m_rowsChanged && m_scroll == m_laidOutScroll && width == m_laidOutWidth)
            return;
        m_scroll = std::clamp(m_scroll, 0.f, maxScroll());
        syncRows();
        m_rowsChanged = false;
        m_laidOutScroll = m_scroll;
        m_laidOutWidth = width;
        return;
    }
    auto const& children = object().children();
    Object const* first = children.empty() ? nullptr : children.front().get();
    Object const* last = children.empty() ? nullptr : children.back().get();
    float width = object().box().width;
    // The stored count starts at the largest size_t, so the first call always lays out.
    if (children.size() == m_laidOutCount && first == m_laidOutFirst && last == m_laidOutLast
        && m_scroll == m_laidOutScroll && width == m_laidOutWidth)
        return;
    // Rows that went away may leave the offset beyond the end.
    m_scroll = std::clamp(m_scroll, 0.f, maxScroll());
    layout();
    m_laidOutCount = children.size();
    m_laidOutFirst = first;
    m_laidOutLast = last;
    m_laidOutScroll = m_scroll;
    m_laidOutWidth = width;
}

void ScrollList::update(float dt)
{
    // A finger that lands on a moving list stops it, so that the row under it stays put.
    if (m_velocity != 0) {
        Box box = object().box();
        for (auto const& t : engine().input().touches()) {
            if (t.phase == TouchPhase::Began && box.contains(engine().screenToCanvas(t.position)))
                m_velocity = 0;
        }
    }
    if (!m_dragging && m_velocity != 0) {
        repaint();
        m_scroll = std::clamp(m_scroll + m_velocity * dt, 0.f, maxScroll());
        // Raising to the power of dt makes the slowing independent of the frame rate: 5% of the
        // speed is left after a second. A glide of 1000 units a second falls below 20, and stops,
        // after about 1.3 seconds.
        m_velocity *= std::pow(0.05f, dt);
        if (std::abs(m_velocity) < 20)
            m_velocity = 0;
    }
    layoutIfChanged();
}

void ScrollList::wheelScrolled(float canvasUnits)
{
    repaint();
    m_velocity = 0;
    m_scroll = std::clamp(m_scroll + canvasUnits, 0.f, maxScroll());
    layoutIfChanged();
}

void ScrollList::pressBegan(Vec2 p)
{
    m_dragging = true;
    m_velocity = 0;
    m_lastY = p.y;
}

void ScrollList::pressMoved(Vec2 p)
{
    if (!m_dragging)
        return;
    // Canvas y grows upwards, so a finger moving up raises the offset and the rows follow it one
    // to one.
    float dy = p.y - m_lastY;
    m_lastY = p.y;
    m_scroll = std::clamp(m_scroll + dy, 0.f, maxScroll());
    double dt = engine().deltaTime();
    // A zero frame time keeps the earlier speed and avoids a division by zero. Moving 12 units in
    // 1/60 second gives 720 units a second.
    if (dt > 0)
        m_velocity = static_cast<float>(dy / dt);
    layoutIfChanged();
}

void ScrollList::pressEnded(Vec2, bool)
{
    // The velocity is left alone, as update() glides on with it from here.
    m_dragging = false;
}

void ScrollList::render(RenderContext& context)
{
    // Rows may have changed since update(), and m_contentHeight must be current for the bar.
    layoutIfChanged();
    Box box = object().box();
    if (m_contentHeight <= box.height)
        return;
    // A thin bar at the right edge tells how long the list is and where it stands.
    float barHeight = std::max(48.f, box.height * box.height / m_contentHeight);
    // In a view of 600 over content of 2400 the bar is 150 high and travels 450; an offset of 900
    // out of 1800 puts its top 225 below the view's.
    float travel = box.height - barHeight;
    float max = std::max(1.f, m_contentHeight - box.height);
    float top = box.y + box.height - m_scroll / max * travel;
    Box bar { box.x + box.width - barLane / 2 - 3, top - barHeight, 6, barHeight };
    auto& p = context.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(RenderContext::qcolor(Theme::textMuted().withAlpha(0.4f)));
    p.drawRoundedRect(context.toPixels(bar), context.toPixels(2.5f), context.toPixels(2.5f));
}

} // namespace Platform
