#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QAbstractAxis;
class QChart;
class QFont;
class QGraphicsScene;
class QPainter;

namespace Platform {

// A Qt Charts chart in a scene of its own, painted into pictures: no background, no
// animation, the axes in the house colours. The chart is kept between paints, so that a
// new picture only updates what changed rather than building the chart again.
class ChartCanvas {
public:
    ChartCanvas();
    ~ChartCanvas();
    ChartCanvas(ChartCanvas const&) = delete;
    ChartCanvas& operator=(ChartCanvas const&) = delete;

    QChart& chart() { return *m_chart; }

    static QFont font(float pixelSize, bool bold = false);
    // The labels in muted text at that size, the line and the grid in the border colour.
    static void styleAxis(QAbstractAxis& axis, float labelPixels);

    // The next paint lays the whole chart out again, for changes that Qt Charts would only
    // lay out when its event loop got to them.
    void invalidateLayout();
    // Lays the chart out at `size` and paints it into a transparent picture; `over` then
    // draws on it, with the chart's layout known.
    QImage paint(QSize size, std::function<void(QPainter&)> const& over = {});

private:
    std::unique_ptr<QGraphicsScene> m_scene;
    QChart* m_chart { nullptr };
};

// The pictures of one chart at the sizes it is drawn at (the window's and a captured
// frame's), kept until its data change.
class ChartPictures {
public:
    QImage const* find(QSize size) const;
    QImage const& keep(QSize size, QImage picture);
    void clear() { m_painted.clear(); }
    // How often a picture was kept: once per size drawn at, until the data change.
    int paints() const { return m_paints; }

private:
    struct Painted {
        QSize size;
        QImage picture;
    };
    std::vector<Painted> m_painted;
    int m_paints { 0 };
};

} // namespace Platform
