#include "platform/ui/LineChart.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Theme.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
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

// Local time, as the session dates are written.
qint64 msecsOf(Clock::LocalDateTime const& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute)).toMSecsSinceEpoch();
}

} // namespace

struct LineChart::Impl {
    QGraphicsScene scene;
    QChart* chart { nullptr };
    struct Painted {
        QSize size;
        QImage picture;
    };
    std::vector<Painted> painted;
    int paints { 0 };

    Impl()
    {
        chart = new QChart();
        scene.addItem(chart);
        chart->setBackgroundVisible(false);
        chart->setPlotAreaBackgroundVisible(false);
        chart->setAnimationOptions(QChart::NoAnimation);
    }

    void paint(LineChart const& c, QSize size, float scale)
    {
        chart->removeAllSeries();
        for (auto* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }

        double lowX = std::numeric_limits<double>::max(), highX = std::numeric_limits<double>::lowest();
        double lowY = 0, highY = 0;
        bool any = false;
        std::vector<QLineSeries*> lines;
        for (auto const& s : c.series) {
            auto* line = new QLineSeries();
            line->setName(QString::fromStdString(s.name));
            auto color = RenderContext::qcolor(Chart::paletteColor(s.colorIndex));
            QPen pen(color);
            pen.setWidthF(std::max(1.0f, 3 * scale));
            line->setPen(pen);
            line->setColor(color);
            line->setPointsVisible(true);
            line->setMarkerSize(std::max(4.0f, 10 * scale));
            for (auto const& p : s.points) {
                if (!std::isfinite(p.value))
                    continue;
                double x = static_cast<double>(msecsOf(p.when));
                line->append(x, p.value);
                lowX = std::min(lowX, x);
                highX = std::max(highX, x);
                lowY = any ? std::min(lowY, static_cast<double>(p.value)) : std::min(0.0, double(p.value));
                highY = any ? std::max(highY, static_cast<double>(p.value)) : p.value;
                any = true;
            }
            chart->addSeries(line);
            lines.push_back(line);
        }

        auto* x = new QDateTimeAxis();
        auto* y = new QValueAxis();
        constexpr double day = 24.0 * 3600 * 1000;
        if (!any) {
            lowX = static_cast<double>(QDateTime::currentDateTime().toMSecsSinceEpoch());
            highX = lowX;
            highY = 1;
        }
        // A single date, or all on one day, still gets an axis a few days wide around it.
        double span = highX - lowX;
        double pad = span < day ? 3 * day : span * 0.04;
        x->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(lowX - pad)),
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(highX + pad)));
        x->setFormat(span + 2 * pad > 400 * day ? "MM/yyyy" : "dd/MM/yy");
        x->setTickCount(std::clamp(static_cast<int>(size.width() / (130 * scale)), 2, 7));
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
        scene.setSceneRect(0, 0, size.width(), size.height());
        scene.render(
            &p, QRectF(0, 0, size.width(), size.height()), QRectF(0, 0, size.width(), size.height()));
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

void LineChart::render(RenderContext& context)
{
    QRectF area = context.toPixels(object().box());
    QSize size(std::max(1, static_cast<int>(area.width())), std::max(1, static_cast<int>(area.height())));
    context.painter().drawImage(area.topLeft(), m_impl->pictureAt(*this, size, context.scale()));
}

} // namespace Platform
