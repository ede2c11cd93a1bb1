/*
 * Accumulates the ink of polylines in a picture that outlives the frame and copies its inked part
 * onto each frame. render() first works out whether the old pixels still hold, then gets a
 * picture, wipes it if anything but added points changed, and paints each line from its last
 * painted point on. The steps share m_dirty, the painted counts, and m_hasInk with m_inked, which
 * bound the pixels that may not be transparent. Pictures come from the engine's spares, from the
 * worker thread, or from this thread when ink is waiting.
 */
#include "platform/engine/InkLayer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <memory>

namespace Platform {

namespace {

constexpr QImage::Format inkFormat = QImage::Format_ARGB32_Premultiplied;

} // namespace

InkLayer::InkLayer() = default;
InkLayer::~InkLayer() = default;

void InkLayer::add(Polyline& line)
{
    m_lines.push_back({ line.weak<Polyline>(), 0, true });
}

void InkLayer::onDestroy()
{
    if (m_image.isNull())
        return;
    // Cleared where the ink lay, so that the next layer starts from a transparent picture
    // without clearing all of it.
    if (m_hasInk) {
        QPainter painter(&m_image);
        // Source replaces the pixels. The default mode blends, and blending a transparent colour
        // would leave the old ink in place.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(m_inked.toAlignedRect(), Qt::transparent);
    }
    engine().sparePictures().keep(std::move(m_image), true, engine().framesDrawn());
    m_image = {};
}

bool InkLayer::pictureOfSize(QSize size, bool needed)
{
    if (m_image.size() == size)
        return true;
    auto& spares = engine().sparePictures();
    // The old pixels and what was known about them go together: with m_hasInk false nothing is
    // cleared in the new picture, and with m_dirty true every line is painted from its first
    // point.
    m_image = {};
    m_hasInk = false;
    m_dirty = true;
    auto taken = spares.take(size, inkFormat);
    if (taken.image.isNull() && !needed) {
        prepareInBackground(size);
        return false;
    }
    bool transparent = taken.transparent;
    m_image = taken.image.isNull() ? QImage(size, inkFormat) : std::move(taken.image);
    // Later clearing touches only m_inked, so everything outside it has to be transparent from the
    // start.
    if (!transparent)
        m_image.fill(Qt::transparent);
    return true;
}

void InkLayer::prepareInBackground(QSize size)
{
    if (m_preparing == size)
        return;
    m_preparing = size;
    // Only pixels are made there: the picture is handed to the layer in a later frame.
    auto made = std::make_shared<QImage>();
    engine().runInBackground(
        weak(),
        [made, size] {
            *made = QImage(size, inkFormat);
            made->fill(Qt::transparent);
            return !made->isNull();
        },
        [this, made](bool ok) {
            m_preparing = {};
            // Ink may have arrived while the worker was busy, and pictureOfSize then made a
            // picture on the spot. That one already holds ink, so the late one is dropped.
            if (!ok || !m_image.isNull())
                return;
            m_image = std::move(*made);
            m_hasInk = false;
            m_dirty = true;
        });
}

void InkLayer::render(RenderContext& context)
{
    auto* camera = Camera::main(engine());
    if (!camera)
        return;
    // Two projected points give scale and shift. If world (0,0) lands on pixel (960,540) and (1,1)
    // on (1060,440), the scale is 100 and -100 and the shift (960,540). Four numbers are enough
    // only while the camera neither turns nor skews.
    QPointF origin = context.toPixels(camera->worldToCanvas({ 0, 0 }));
    QPointF unit = context.toPixels(camera->worldToCanvas({ 1, 1 }));
    double transform[4] { unit.x() - origin.x(), unit.y() - origin.y(), origin.x(), origin.y() };
    QSize size(context.painter().device()->width(), context.painter().device()->height());

    // Anything but added points means painting everything again.
    std::erase_if(m_lines, [this](Line const& l) {
        if (!l.line)
            m_dirty = true;
        return !l.line;
    });
    bool anyInk = false;
    for (auto& l : m_lines) {
        bool shown = l.line->isActiveAndEnabled() && l.line->object().activeInHierarchy();
        if (shown != l.shown || l.line->m_changedSincePainted) {
            l.shown = shown;
            m_dirty = true;
        }
        // The same conditions let a line through in the painting loop below. Without such a line
        // the frame can wait for the worker's picture.
        anyInk = anyInk || (shown && l.line->points().size() >= 2 && l.line->width() > 0);
    }
    if (!pictureOfSize(size, anyInk))
        return;
    if (!std::equal(transform, transform + 4, m_transform))
        m_dirty = true;
    // Tested after pictureOfSize, which raises m_dirty itself when the picture is replaced.
    if (m_dirty) {
        // Only the part that holds ink needs clearing.
        if (m_hasInk) {
            QPainter clear(&m_image);
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            clear.fillRect(m_inked.toAlignedRect(), Qt::transparent);
        }
        std::copy(transform, transform + 4, m_transform);
        for (auto& l : m_lines)
            l.painted = 0;
        m_hasInk = false;
        m_dirty = false;
    }

    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QTransform toPixels(transform[0], 0, 0, transform[1], transform[2], transform[3]);
    painter.setTransform(toPixels);
    QRectF inked = m_hasInk ? m_inked : QRectF();
    std::vector<QPointF> points;
    for (auto& l : m_lines) {
        auto& line = *l.line.get();
        line.m_changedSincePainted = false;
        auto const& all = line.points();
        if (!l.shown || all.size() < 2 || line.width() <= 0 || l.painted >= all.size()) {
            // A hidden line counts as painted; showing it again sets m_dirty, which puts the count
            // back to 0. A line with one point stays at 0, so its first point is drawn once the
            // second arrives.
            l.painted = std::max(l.painted, all.size() < 2 ? size_t { 0 } : all.size());
            continue;
        }
        // From the last point painted, so that the new part joins the old one.
        size_t from = l.painted == 0 ? 0 : l.painted - 1;
        points.clear();
        for (size_t i = from; i < all.size(); ++i)
            points.emplace_back(all[i].x, all[i].y);
        QPen pen(
            RenderContext::qcolor(line.color()), line.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        // QRectF's union skips empty rectangles, and a point is one: the box by hand.
        double x0 = points.front().x(), x1 = x0, y0 = points.front().y(), y1 = y0;
        for (auto const& p : points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        QRectF bounds(QPointF(x0, y0), QPointF(x1, y1));
        double halfWidth = line.width() / 2;
        // The pen reaches half its width beyond the points, and two more pixels cover smoothed
        // edges. With scale 100 and -100, shift (960,540) and width 0.2, points (0,0) and (3,1)
        // give x 948 to 1272 and y 428 to 552.
        bounds = toPixels.mapRect(bounds.adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth))
                     .adjusted(-2, -2, 2, 2);
        inked = m_hasInk ? inked.united(bounds) : bounds;
        m_hasInk = true;
        l.painted = all.size();
    }
    painter.end();
    if (!m_hasInk)
        return;
    m_inked = inked;
    // Only the part that holds ink is put on the frame.
    QRect area = inked.toAlignedRect().intersected(m_image.rect());
    context.painter().drawImage(area.topLeft(), m_image, area);
}

} // namespace Platform
