#include "platform/ui/LineChart.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/DateAxis.h"
#include "platform/services/ValueAxis.h"
#include "platform/ui/Chart.h"
#include "platform/ui/ChartCanvas.h"
#include "platform/ui/Theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

// A line chart's frame at one size: the plot's grid and axis lines, laid out by Qt Charts.
// Every line chart drawn at that size paints through the same one, changing only its
// grid, since building a chart afresh costs far more than the lines. The texts (tick
// labels, the unit, the legend) are drawn by the painter around the plot: Qt Charts lays
// out every label as a rich text document, some tenths of a millisecond each, which on a
// tab of eight charts would make the clinician wait. One chart serves one size only: a
// chart laid out at another size keeps parts of that layout, which would show through.
struct LineCanvas {
    QSize size;
    float scale { 1 };
    ChartCanvas canvas;
    QCategoryAxis* x { nullptr };
    QValueAxis* y { nullptr };
    // The lines and their points are drawn over the plot too: a series of hundreds of
    // points costs Qt Charts milliseconds to take in and draw, the painter a fraction of one.
    QLineSeries* anchor { nullptr };

    LineCanvas(QSize s, float k)
        : size(s)
        , scale(k)
    {
        auto& chart = canvas.chart();
        x = new QCategoryAxis();
        y = new QValueAxis();
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (QAbstractAxis* axis : { static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y) }) {
            ChartCanvas::styleAxis(*axis, Theme::textMinimum * scale);
            axis->setLabelsVisible(false);
            axis->setRange(0, 1);
        }
        y->setLabelFormat(" ");
        chart.addAxis(x, Qt::AlignBottom);
        chart.addAxis(y, Qt::AlignLeft);
        chart.legend()->setVisible(false);
        // Qt Charts draws the axes of a chart that holds a series.
        anchor = new QLineSeries();
        chart.addSeries(anchor);
        anchor->attachAxis(x);
        anchor->attachAxis(y);
    }

    // The grid at the ticks' places in the plot, 0 to 1 across it. Both axes keep that range,
    // so that a chart whose grid falls where the last one's did (the charts of one patient
    // mostly share their dates) is not laid out again.
    void setGrid(std::vector<double> const& across, int valueTicks)
    {
        bool changed = false;
        bool same = x->count() == static_cast<int>(across.size());
        auto const labels = x->categoriesLabels();
        for (size_t i = 0; same && i < across.size(); ++i)
            same = x->endValue(labels[static_cast<qsizetype>(i)]) == across[i];
        if (!same) {
            for (auto const& label : labels)
                x->remove(label);
            // The labels only tell the categories apart; the painter writes the dates.
            for (size_t i = 0; i < across.size(); ++i)
                x->append(QString(static_cast<qsizetype>(i + 1), QChar(0x200B)), across[i]);
            changed = true;
        }
        int const count = std::max(2, valueTicks);
        if (y->tickCount() != count) {
            y->setTickCount(count);
            changed = true;
        }
        if (changed)
            canvas.invalidateLayout();
    }
};

struct LineCanvases {
    std::vector<std::unique_ptr<LineCanvas>> all;

    LineCanvas& at(QSize size, float scale)
    {
        for (auto& c : all) {
            if (c->size == size && c->scale == scale)
                return *c;
        }
        // A window resized again and again leaves sizes that no chart is drawn at any more.
        if (all.size() >= 4)
            all.erase(all.begin());
        all.push_back(std::make_unique<LineCanvas>(size, scale));
        return *all.back();
    }
};

// Held by every line chart, so that the charts' frames go with the last of them, before
// the application's end.
std::weak_ptr<LineCanvases> s_canvases;

std::shared_ptr<LineCanvases> sharedCanvases()
{
    auto shared = s_canvases.lock();
    if (!shared) {
        shared = std::make_shared<LineCanvases>();
        s_canvases = shared;
    }
    return shared;
}

using Drawn = std::vector<std::pair<QColor, QList<QPointF>>>;

// Values to the plot's pixels: both axes are linear, the dates in days.
void drawSeries(
    QPainter& p, QRectF plot, Drawn const& drawn, double x0, double x1, double y0, double y1, float scale)
{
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

// The series' names centred above the plot, each after a short line in its colour.
void drawLegend(
    QPainter& p, std::vector<DatedSeries> const& series, QRectF row, QFont const& font, float scale)
{
    QFontMetricsF const metrics(font);
    double const swatch = 18 * scale, gap = 6 * scale, between = 16 * scale;
    double width = 0;
    std::vector<QString> names;
    for (auto const& s : series) {
        names.push_back(QString::fromStdString(s.name));
        width += swatch + gap + metrics.horizontalAdvance(names.back());
    }
    width += between * std::max(0.0, static_cast<double>(series.size()) - 1);
    double x = row.center().x() - width / 2;
    p.setFont(font);
    for (size_t i = 0; i < series.size(); ++i) {
        QColor const color = RenderContext::qcolor(Chart::paletteColor(series[i].colorIndex));
        QPen pen(color);
        pen.setWidthF(std::max(1.0f, 3 * scale));
        p.setPen(pen);
        p.drawLine(QPointF(x, row.center().y()), QPointF(x + swatch, row.center().y()));
        x += swatch + gap;
        double const w = metrics.horizontalAdvance(names[i]);
        p.setPen(RenderContext::qcolor(Theme::text()));
        p.drawText(QRectF(x, row.top(), w + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        x += w + between;
    }
}

} // namespace

struct LineChart::Impl {
    std::shared_ptr<LineCanvases> canvases { sharedCanvases() };
    ChartPictures pictures;

    QImage paint(LineChart const& c, QSize size, float scale)
    {
        auto& frame = canvases->at(size, scale);
        double lowX = std::numeric_limits<double>::max(), highX = std::numeric_limits<double>::lowest();
        double lowY = 0, highY = 0;
        bool any = false;
        Drawn drawn;
        for (auto const& s : c.series) {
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
            drawn.emplace_back(RenderContext::qcolor(Chart::paletteColor(s.colorIndex)), std::move(points));
        }
        if (!any) {
            lowX = DateAxis::days(Clock::now());
            highX = lowX;
            highY = 1;
        }
        // A single date, or all on one day, still gets an axis a few days wide around it.
        DateAxis::padded(lowX, highX);
        if (highY <= lowY)
            highY = lowY + 1;
        highY += (highY - lowY) * 0.12;
        auto const values = ValueAxis::ticks(lowY, highY);
        auto const dates
            = DateAxis::ticks(lowX, highX, std::clamp(static_cast<int>(size.width() / (150 * scale)), 2, 7));

        // The frame around the plot: the legend above, the unit and the values' labels at
        // the left, the dates under it.
        QFont const labelFont = ChartCanvas::font(Theme::textMinimum * scale);
        QFont const titleFont = ChartCanvas::font(Theme::textMinimum * scale);
        QFontMetricsF const labelMetrics(labelFont), titleMetrics(titleFont);
        std::vector<QString> valueLabels;
        double labelWidth = 0;
        for (double v : values) {
            valueLabels.push_back(QString::asprintf("%.4g", v));
            labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(valueLabels.back()));
        }
        // The plot's edges move in steps, so that most charts share one plot area and
        // Qt Charts lays it out once.
        double const step = 12 * scale;
        labelWidth = std::ceil(std::max(labelWidth, labelMetrics.horizontalAdvance("000")) / step) * step;
        QString const unit = QString::fromStdString(c.valueAxisTitle);
        double const gap = 8 * scale;
        double const legendHeight = c.series.empty() ? 0 : titleMetrics.height() + 2 * gap;
        double const left = (unit.isEmpty() ? 0 : titleMetrics.height() + gap) + labelWidth + gap;
        double const bottom = labelMetrics.height() + gap;
        // Room for half of the last date's label, which stands centred on its tick.
        double const right = std::max(gap, labelMetrics.horizontalAdvance("00/00/00") / 2);
        QRectF const plot(left, legendHeight + labelMetrics.height() / 2,
            std::max(1.0, size.width() - left - right),
            std::max(1.0, size.height() - bottom - legendHeight - labelMetrics.height() / 2));

        std::vector<double> across;
        for (auto const& tick : dates)
            across.push_back((tick.day - lowX) / (highX - lowX));
        frame.setGrid(across, static_cast<int>(values.size()));
        auto& chart = frame.canvas.chart();
        if (chart.plotArea() != plot) {
            chart.setPlotArea(plot);
            frame.canvas.invalidateLayout();
        }
        return frame.canvas.paint(size, [&](QPainter& p) {
            auto const muted = RenderContext::qcolor(Theme::textMuted());
            p.setPen(muted);
            p.setFont(labelFont);
            for (size_t i = 0; i < values.size(); ++i) {
                double const yAt = plot.bottom() - (values[i] - lowY) / (highY - lowY) * plot.height();
                p.drawText(QRectF(plot.left() - gap - labelWidth, yAt - labelMetrics.height() / 2, labelWidth,
                               labelMetrics.height()),
                    Qt::AlignRight | Qt::AlignVCenter, valueLabels[i]);
            }
            for (auto const& tick : dates) {
                double const xAt = plot.left() + (tick.day - lowX) / (highX - lowX) * plot.width();
                QString const label = QString::fromStdString(tick.label);
                double const w = labelMetrics.horizontalAdvance(label);
                p.drawText(QRectF(xAt - w / 2 - 1, plot.bottom() + gap / 2, w + 2, labelMetrics.height()),
                    Qt::AlignCenter, label);
            }
            if (!unit.isEmpty()) {
                p.save();
                p.setFont(titleFont);
                p.translate(0, plot.center().y());
                p.rotate(-90);
                p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), titleMetrics.height()),
                    Qt::AlignCenter, unit);
                p.restore();
            }
            drawLegend(p, c.series, QRectF(0, gap, size.width(), titleMetrics.height()), titleFont, scale);
            drawSeries(p, plot, drawn, lowX, highX, lowY, highY, scale);
            if (!any && !c.emptyText.empty()) {
                p.setFont(ChartCanvas::font(Theme::textBody * scale));
                p.setPen(muted);
                p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(c.emptyText));
            }
        });
    }

    QImage const& pictureAt(LineChart const& c, QSize size, float scale)
    {
        if (auto const* kept = pictures.find(size))
            return *kept;
        return pictures.keep(size, paint(c, size, scale));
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
    return m_impl->pictures.paints();
}

void LineChart::redraw()
{
    repaint();
    m_impl->pictures.clear();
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
    // The tick labels, the unit and the legend are drawn into the picture at the smallest size.
    context.noteSize(
        object().name() + " axis labels", ChartCanvas::font(context.toPixels(Theme::textMinimum)).pixelSize());
}

} // namespace Platform
