/*
 * Stacks the shown children from the top by writing their rects, shifted up by one scroll offset.
 * Dragging, the glide after release and setScrollOffset() change that offset within 0 and
 * maxScroll(), then go through layoutIfChanged(), which skips the work when nothing it compares
 * has changed. render() calls it too before drawing the bar, whose size comes from the height the
 * last layout stored.
 */
#include "platform/ScrollList.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/RenderContext.h"
#include "platform/Theme.h"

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

float ScrollList::contentHeight() const
{
    // Measured from the children at each call, so it holds before a layout too: three rows of 50
    // with spacing 12 and padding 10 give 20 + 150 + 24 = 194.
    float height = 2 * m_padding;
    int rows = 0;
    for (auto const& child : object().children()) {
        if (!child->activeSelf() || child->pendingDestroy())
            continue;
        height += child->rect().size.y;
        ++rows;
    }
    return height + m_spacing * static_cast<float>(std::max(0, rows - 1));
}

float ScrollList::maxScroll() const
{
    return std::max(0.f, contentHeight() - object().box().height);
}

void ScrollList::setScrollOffset(float offset)
{
    m_velocity = 0;
    m_scroll = std::clamp(offset, 0.f, maxScroll());
    layoutIfChanged();
}

void ScrollList::scrollTo(Object const& target)
{
    // Counts down the rows as layout() does. In a view 200 high at offset 0, a row from 180 to 240
    // sets the offset to 40; a row already whole in view moves nothing.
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
        // The width is relative to the stretched anchors: with padding 10 a row is 38 narrower
        // than the box and sits 9 left of its middle, leaving 10 at the left and 28 at the right.
        r.size = { -2 * m_padding - barLane, h };
        r.position = { -barLane / 2, -top + m_scroll };
        child->setRect(r);
        top += h + m_spacing;
        ++count;
    }
    // The loop adds a spacing after the last row too, which is taken back here.
    m_contentHeight = top - (count ? m_spacing : 0) + m_padding;
}

void ScrollList::layoutIfChanged()
{
    // The stored row pointers are only compared, never followed, as those rows may be gone.
    auto const& children = object().children();
    Object const* first = children.empty() ? nullptr : children.front().get();
    Object const* last = children.empty() ? nullptr : children.back().get();
    float width = object().box().width;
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
        m_scroll = std::clamp(m_scroll + m_velocity * dt, 0.f, maxScroll());
        // The speed falls to a twentieth over a second whatever the frame rate, and ends below 20
        // units a second.
        m_velocity *= std::pow(0.05f, dt);
        if (std::abs(m_velocity) < 20)
            m_velocity = 0;
    }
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
    float dy = p.y - m_lastY;
    m_lastY = p.y;
    m_scroll = std::clamp(m_scroll + dy, 0.f, maxScroll());
    double dt = engine().deltaTime();
    // A frame time of zero keeps the earlier velocity, as there is nothing to divide by.
    if (dt > 0)
        m_velocity = static_cast<float>(dy / dt);
    layoutIfChanged();
}

void ScrollList::pressEnded(Vec2, bool)
{
    // The velocity stays, so update() lets the list glide on from the last move.
    m_dragging = false;
}

void ScrollList::render(RenderContext& context)
{
    layoutIfChanged();
    Box box = object().box();
    if (m_contentHeight <= box.height)
        return;
    // A thin bar at the right edge tells how long the list is and where it stands.
    float barHeight = std::max(48.f, box.height * box.height / m_contentHeight);
    // For a box of 400 and content of 1600 the bar is 100 high and travels 300, reaching the
    // bottom edge at the full offset of 1200.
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
