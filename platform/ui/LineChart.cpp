#include "platform/ui/LineChart.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/DateAxis.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

QFont chartFont(float pixelSize, bool bold = false)
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
    font.setBold(bold);
    return font;
}

} // namespace

struct LineChart::Impl {
    std::unique_ptr<QGraphicsScene> scene;
    QChart* chart { nullptr };
    struct Painted {
        QSize size;
        QImage picture;
    };
    std::vector<Painted> painted;
    int paints { 0 };

    void paint(LineChart const& c, QSize size, float scale)
    {
        // A chart of its own for every paint: one laid out at another size keeps parts of
        // that layout, which would show through at this one.
        scene = std::make_unique<QGraphicsScene>();
        chart = new QChart();
        scene->addItem(chart);
        chart->setBackgroundVisible(false);
        chart->setPlotAreaBackgroundVisible(false);
        chart->setAnimationOptions(QChart::NoAnimation);

        double lowX = std::numeric_limits<double>::max(), highX = std::numeric_limits<double>::lowest();
        double lowY = 0, highY = 0;
        bool any = false;
        // The lines and their points are drawn over the plot that Qt Charts lays out: a
        // series of hundreds of points costs Qt Charts milliseconds to take in and draw,
        // the painter a fraction of one. The series Qt Charts holds are empty and give
        // the legend its entries.
        std::vector<QLineSeries*> lines;
        std::vector<std::pair<QColor, QList<QPointF>>> drawn;
        for (auto const& s : c.series) {
            auto* line = new QLineSeries();
            line->setName(QString::fromStdString(s.name));
            auto color = RenderContext::qcolor(Chart::paletteColor(s.colorIndex));
            QPen pen(color);
            pen.setWidthF(std::max(1.0f, 3 * scale));
            line->setPen(pen);
            line->setColor(color);
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(s.points.size()));
            for (auto const& p : s.points) {
                if (!std::isfinite(p.value))
                    continue;
                double x = DateAxis::days(p.when);
                points.append(QPointF(x, p.value));
                lowX = std::min(lowX, x);
                highX = std::max(highX, x);
                lowY = any ? std::min(lowY, static_cast<double>(p.value)) : std::min(0.0, double(p.value));
                highY = any ? std::max(highY, static_cast<double>(p.value)) : p.value;
                any = true;
            }
            chart->addSeries(line);
            lines.push_back(line);
            drawn.emplace_back(color, std::move(points));
        }

        auto* x = new QCategoryAxis();
        auto* y = new QValueAxis();
        if (!any) {
            lowX = DateAxis::days(Clock::now());
            highX = lowX;
            highY = 1;
        }
        // A single date, or all on one day, still gets an axis a few days wide around it.
        DateAxis::padded(lowX, highX);
        x->setRange(lowX, highX);
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (auto const& tick :
            DateAxis::ticks(lowX, highX, std::clamp(static_cast<int>(size.width() / (130 * scale)), 2, 7)))
            x->append(QString::fromStdString(tick.label), tick.day);
        if (highY <= lowY)
            highY = lowY + 1;
        y->setRange(lowY, highY + (highY - lowY) * 0.12);
        y->applyNiceNumbers();
        y->setLabelFormat("%.4g");
        y->setTitleText(QString::fromStdString(c.valueAxisTitle));
        y->setTitleFont(chartFont(Theme::textSmall * 0.85f * scale));
        y->setTitleBrush(RenderContext::qcolor(Theme::textMuted()));
        for (QAbstractAxis* axis : { static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y) }) {
            axis->setLabelsFont(chartFont(Theme::textSmall * 0.8f * scale));
            axis->setLabelsColor(RenderContext::qcolor(Theme::textMuted()));
            axis->setLinePenColor(RenderContext::qcolor(Theme::border()));
            axis->setGridLineColor(RenderContext::qcolor(Theme::border()));
        }
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (auto* line : lines) {
            line->attachAxis(x);
            line->attachAxis(y);
        }

        auto* legend = chart->legend();
        legend->setVisible(!c.series.empty());
        legend->setAlignment(Qt::AlignTop);
        legend->setFont(chartFont(Theme::textSmall * 0.85f * scale));
        legend->setLabelColor(RenderContext::qcolor(Theme::text()));
        legend->setMarkerShape(QLegend::MarkerShapeFromSeries);

        chart->setMargins(QMargins(0, 0, 0, 0));
        chart->setGeometry(0, 0, size.width(), size.height());
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        scene->setSceneRect(0, 0, size.width(), size.height());
        scene->render(
            &p, QRectF(0, 0, size.width(), size.height()), QRectF(0, 0, size.width(), size.height()));
        drawSeries(p, drawn, x, y, scale);
        if (!any && !c.emptyText.empty()) {
            p.setFont(chartFont(Theme::textBody * scale));
            p.setPen(RenderContext::qcolor(Theme::textMuted()));
            p.drawText(
                chart->plotArea(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(c.emptyText));
        }
        ++paints;
        if (painted.size() >= 2)
            painted.erase(painted.begin());
        painted.push_back({ size, std::move(picture) });
    }

    // Values to the plot's pixels: both axes are linear, the dates in days.
    void drawSeries(QPainter& p, std::vector<std::pair<QColor, QList<QPointF>>> const& drawn,
        QCategoryAxis const* x, QValueAxis const* y, float scale)
    {
        QRectF const plot = chart->plotArea();
        double const x0 = x->min();
        double const x1 = x->max();
        double const y0 = y->min(), y1 = y->max();
        if (x1 <= x0 || y1 <= y0 || plot.isEmpty())
            return;
        auto at = [&](QPointF v) {
            return QPointF(plot.left() + (v.x() - x0) / (x1 - x0) * plot.width(),
                plot.bottom() - (v.y() - y0) / (y1 - y0) * plot.height());
        };
        p.save();
        p.setClipRect(plot.adjusted(-8 * scale, -8 * scale, 8 * scale, 8 * scale));
        float const marker = std::max(3.0f, 7 * scale);
        for (auto const& [color, points] : drawn) {
            // One marker drawn once and stamped at every point: hundreds of antialiased
            // circles would cost milliseconds.
            float const side = std::ceil(2 * marker + 4 * scale);
            QImage stamp(
                QSize(static_cast<int>(side), static_cast<int>(side)), QImage::Format_ARGB32_Premultiplied);
            stamp.fill(Qt::transparent);
            {
                QPainter s(&stamp);
                s.setRenderHint(QPainter::Antialiasing, true);
                s.setPen(QPen(Qt::white, std::max(1.0f, 1.5f * scale)));
                s.setBrush(color);
                s.drawEllipse(QPointF(side / 2, side / 2), marker, marker);
            }
            QPolygonF line;
            line.reserve(points.size());
            for (auto const& v : points)
                line.append(at(v));
            QPen pen(color);
            pen.setWidthF(std::max(1.0f, 3 * scale));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
            for (auto const& point : line)
                p.drawImage(QPointF(point.x() - side / 2, point.y() - side / 2), stamp);
        }
        p.restore();
    }

    QImage const& pictureAt(LineChart const& c, QSize size, float scale)
    {
        for (auto const& p : painted) {
            if (p.size == size)
                return p.picture;
        }
        paint(c, size, scale);
        return painted.back().picture;
    }
};

LineChart::LineChart()
    : m_impl(std::make_unique<Impl>())
{
    bind("redraw", [this] { redraw(); });
}

LineChart::~LineChart() = default;

int LineChart::paints() const
{
    return m_impl->paints;
}

void LineChart::redraw()
{
    repaint();
    m_impl->painted.clear();
}

float LineChart::s_lastScale = 0;

bool LineChart::prepaint()
{
    if (s_lastScale <= 0 || !isAttached())
        return false;
    Box box = object().box();
    QSize size(std::max(1, static_cast<int>(box.width * s_lastScale)),
        std::max(1, static_cast<int>(box.height * s_lastScale)));
    m_impl->pictureAt(*this, size, s_lastScale);
    return true;
}

void LineChart::render(RenderContext& context)
{
    s_lastScale = context.scale();
    QRectF area = context.toPixels(object().box());
    QSize size(std::max(1, static_cast<int>(area.width())), std::max(1, static_cast<int>(area.height())));
    context.painter().drawImage(area.topLeft(), m_impl->pictureAt(*this, size, context.scale()));
}

} // namespace Platform
