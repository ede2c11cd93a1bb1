#include "platform/ui/Chart.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/ChartCanvas.h"
#include "platform/ui/Theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

Color seriesColor(ChartSeries const& s, int position)
{
    return Chart::paletteColor(s.colorIndex >= 0 ? s.colorIndex : position);
}

// The top of a value axis from 0 that holds `top`, in at most four steps of 1, 2, 2.5 or
// 5 times a power of ten, and its number of ticks.
std::pair<double, int> roundAxis(double top)
{
    double const magnitude = std::pow(10.0, std::floor(std::log10(top / 4)));
    double step = 10 * magnitude;
    for (double m : { 1.0, 2.0, 2.5, 5.0 }) {
        if (top / (m * magnitude) <= 4 + 1e-9) {
            step = m * magnitude;
            break;
        }
    }
    int const steps = std::max(1, static_cast<int>(std::ceil(top / step - 1e-9)));
    return { steps * step, steps + 1 };
}

} // namespace

struct Chart::Impl {
    ChartCanvas canvas;
    ChartPictures pictures;
    QBarCategoryAxis* x { nullptr };
    QValueAxis* y { nullptr };

    Impl() { canvas.chart().legend()->hide(); }

    QImage paint(ChartData const& data, QSize size, float scale)
    {
        auto& chart = canvas.chart();
        chart.removeAllSeries();
        // The axes are made once and kept: an axis taken out of the chart leaves its drawing
        // in the scene until Qt's event loop deletes it, so a repaint within the same frame
        // (a repetition deleted on the hub) drew the old axis labels under the new ones.
        if (!x) {
            x = new QBarCategoryAxis();
            y = new QValueAxis();
            chart.addAxis(x, Qt::AlignBottom);
            chart.addAxis(y, Qt::AlignLeft);
        }

        auto* bars = new QBarSeries();
        float top = 0;
        for (size_t i = 0; i < data.series.size(); ++i) {
            auto const& s = data.series[i];
            if (!s.shown)
                continue;
            auto* set = new QBarSet(QString::fromStdString(s.name));
            auto color = RenderContext::qcolor(seriesColor(s, static_cast<int>(i)));
            set->setColor(color);
            set->setBorderColor(color);
            set->setLabelColor(RenderContext::qcolor(Theme::text()));
            set->setLabelFont(ChartCanvas::font(Theme::textMinimum * scale));
            for (size_t k = 0; k < data.categories.size(); ++k) {
                float v = k < s.values.size() && std::isfinite(s.values[k]) ? s.values[k] : 0.f;
                set->append(v);
                top = std::max(top, v);
            }
            bars->append(set);
        }
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsPrecision(4);
        bars->setBarWidth(0.75);
        chart.addSeries(bars);

        QStringList categories;
        for (auto const& c : data.categories)
            categories << QString::fromStdString(c);
        x->setCategories(categories.isEmpty() ? QStringList { " " } : categories);
        y->setLabelFormat("%.4g");
        ChartCanvas::styleAxis(*x, Theme::textMinimum * scale);
        ChartCanvas::styleAxis(*y, Theme::textMinimum * scale);
        x->setGridLineVisible(false);
        // Five categories share the width; a label is better smaller than cut short.
        x->setTruncateLabels(false);
        bars->attachAxis(x);
        bars->attachAxis(y);
        // Room above the tallest bar for its value label, in round steps, set after
        // attaching (which fits the range to the bars).
        auto [yMax, yTicks] = roundAxis(top > 0 ? top * 1.18 : 1.0);
        y->setRange(0, yMax);
        y->setTickCount(yTicks);

        // New series at an unchanged size leave the layout as it was.
        canvas.invalidateLayout();
        return canvas.paint(size);
    }

    QImage const& pictureAt(ChartData const& data, QSize size, float scale)
    {
        if (auto const* kept = pictures.find(size))
            return *kept;
        return pictures.keep(size, paint(data, size, scale));
    }
};

// The series colours, all from the house palette, in an order that keeps neighbours
// apart on a projector as well as on the tablet.
Color Chart::paletteColor(int index)
{
    Color const palette[] = { Theme::primary(), Theme::header(), Theme::success(), Theme::textMuted(),
        Theme::primaryPressed() };
    int const n = static_cast<int>(std::size(palette));
    return palette[((index % n) + n) % n];
}

Chart::Chart()
    : m_impl(std::make_unique<Impl>())
{
    bind("redraw", [this] { redraw(); });
}

Chart::~Chart() = default;

int Chart::paints() const
{
    return m_impl->pictures.paints();
}

void Chart::clear()
{
    repaint();
    data.series.clear();
    data.categories.clear();
}

void Chart::setLegendRows(int rows)
{
    repaint();
    m_legendRows = std::max(1, rows);
}

void Chart::redraw()
{
    repaint();
    ++m_redraws;
    m_impl->pictures.clear();
}

void Chart::render(RenderContext& context)
{
    QRectF area = context.toPixels(object().box());
    // The shown series with their positions, which choose their colours.
    std::vector<std::pair<int, ChartSeries const*>> legend;
    for (size_t i = 0; i < data.series.size(); ++i) {
        if (data.series[i].shown)
            legend.emplace_back(static_cast<int>(i), &data.series[i]);
    }
    float const rowHeight = context.toPixels(Theme::textSmall * 1.6f);
    int const rows = legend.empty() ? 0 : std::min<int>(m_legendRows, static_cast<int>(legend.size()));
    float const legendHeight = rows * rowHeight + (rows ? context.toPixels(12) : 0);

    QSize plot(std::max(1, static_cast<int>(area.width())),
        std::max(1, static_cast<int>(area.height() - legendHeight)));
    auto& p = context.painter();
    p.drawImage(area.topLeft(), m_impl->pictureAt(data, plot, context.scale()));
    // The plot's axis and value labels are set at the smallest size.
    context.noteSize(
        object().name() + " axis labels", ChartCanvas::font(context.toPixels(Theme::textMinimum)).pixelSize());
    if (!rows)
        return;

    // The legend: the shown series in order, filling the rows from the top, each row
    // centred under the plot.
    QFont font = ChartCanvas::font(context.toPixels(Theme::textSmall));
    QFontMetricsF metrics(font);
    p.setFont(font);
    float const swatch = context.toPixels(Theme::textSmall * 0.8f);
    float const gap = context.toPixels(14);
    int const perRow = static_cast<int>(std::ceil(legend.size() / static_cast<double>(rows)));
    for (int r = 0; r < rows; ++r) {
        size_t first = static_cast<size_t>(r * perRow);
        size_t last = std::min(legend.size(), first + perRow);
        float width = 0;
        for (size_t i = first; i < last; ++i)
            width += swatch + gap / 2
                + metrics.horizontalAdvance(QString::fromStdString(legend[i].second->name))
                + (i + 1 < last ? gap * 2 : 0);
        float x = area.center().x() - width / 2;
        float y = area.bottom() - legendHeight + context.toPixels(12) + r * rowHeight;
        for (size_t i = first; i < last; ++i) {
            auto const& [position, series] = legend[i];
            auto const& s = *series;
            Color c = seriesColor(s, position);
            p.setPen(Qt::NoPen);
            p.setBrush(RenderContext::qcolor(c));
            p.drawRoundedRect(
                QRectF(x, y + (rowHeight - swatch) / 2, swatch, swatch), swatch / 4, swatch / 4);
            x += swatch + gap / 2;
            QString name = QString::fromStdString(s.name);
            p.setPen(RenderContext::qcolor(Theme::text()));
            QRectF line(x, y, metrics.horizontalAdvance(name) + 2, rowHeight);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, name);
            context.noteText(object().name() + " legend", name,
                metrics.boundingRect(line, Qt::AlignLeft | Qt::AlignVCenter, name), font.pixelSize());
            x += metrics.horizontalAdvance(name) + gap * 2;
        }
    }
}

} // namespace Platform
