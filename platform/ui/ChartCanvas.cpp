/*
 * Paints a Qt Charts chart off screen into images and keeps recent images by size. After changing
 * the chart, a caller uses invalidateLayout() if the size may be the same, then paint().
 * ChartPictures saves repeated paints: find() first, keep() after a miss, and clear() once the
 * data change.
 */
#include "platform/ui/ChartCanvas.h"

#include "platform/engine/RenderContext.h"
#include "platform/ui/Theme.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>

namespace Platform {

ChartCanvas::ChartCanvas()
    : m_scene(std::make_unique<QGraphicsScene>())
{
    m_chart = new QChart();
    // The scene takes ownership of the chart, so m_chart is a plain pointer that is deleted along
    // with m_scene.
    m_scene->addItem(m_chart);
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    // An animated chart could be caught halfway, since the picture is taken without waiting for
    // the event loop.
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
}

ChartCanvas::~ChartCanvas() = default;

QFont ChartCanvas::font(float pixelSize, bool bold)
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(pixelSize));
    font.setBold(bold);
    return font;
}

void ChartCanvas::styleAxis(QAbstractAxis& axis, float labelPixels)
{
    axis.setLabelsFont(font(labelPixels));
    axis.setLabelsColor(RenderContext::qcolor(Theme::textMuted()));
    axis.setLinePenColor(RenderContext::qcolor(Theme::border()));
    axis.setGridLineColor(RenderContext::qcolor(Theme::border()));
}

void ChartCanvas::invalidateLayout()
{
    if (auto* layout = m_chart->layout())
        layout->invalidate();
}

QImage ChartCanvas::paint(QSize size, std::function<void(QPainter&)> const& over)
{
    QRectF const area(0, 0, size.width(), size.height());
    m_chart->setGeometry(area);
    // Qt lays a chart out when its event loop gets to it; the picture is taken now, so what
    // is pending is laid out now, before the plot area is read or painted.
    if (auto* layout = m_chart->layout())
        layout->activate();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the chart draws no background over them.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    m_scene->setSceneRect(area);
    // Source and target are the same rectangle, so one scene unit is one pixel of the picture.
    m_scene->render(&p, area, area);
    if (over)
        over(p);
    return picture;
}

// The pointer is good only until the next keep() or clear(), which change the vector it points
// into.
QImage const* ChartPictures::find(QSize size) const
{
    for (auto const& p : m_painted) {
        if (p.size == size)
            return &p.picture;
    }
    return nullptr;
}

// Holds two pictures at most and drops the one kept longest: keeping sizes A, B and C in turn
// leaves B and C. A size already held is not looked for, so call find() first.
QImage const& ChartPictures::keep(QSize size, QImage picture)
{
    ++m_paints;
    if (m_painted.size() >= 2)
        m_painted.erase(m_painted.begin());
    m_painted.push_back({ size, std::move(picture) });
    return m_painted.back().picture;
}

} // namespace Platform
