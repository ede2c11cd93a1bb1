#pragma once

#include "platform/engine/Component.h"
#include "platform/services/Clock.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// One series of a chart over time: its points in time order, each marked.
struct DatedSeries {
    std::string name;
    // A place in the chart palette (Chart::paletteColor).
    int colorIndex { 0 };
    struct Point {
        Clock::LocalDateTime when;
        float value { 0 };
    };
    std::vector<Point> points;
};

// A line chart of values over dates drawn into its object's box by Qt Charts: the
// horizontal axis spaces the dates as the calendar does, the vertical one carries its
// title (the values' unit), each series is a line with every point marked, and a legend
// of the series stands above the plot. Changes to the data appear after redraw().
class LineChart : public Component {
public:
    LineChart();
    ~LineChart() override;

    std::vector<DatedSeries> series;
    std::string valueAxisTitle;
    // Shown in the plot when no series has a point.
    std::string emptyText;

    // Draws the chart afresh from the data at the next frame.
    void redraw();
    // Paints the chart now at the size the frame last drew charts at, so that showing it
    // later costs no painting. False when no chart has been drawn yet.
    bool prepaint();
    // How often Qt Charts has painted the plot: once per size it is drawn at, until the
    // data change.
    int paints() const;

    void render(RenderContext&) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    // The pixels per canvas unit of the last chart drawn.
    static float s_lastScale;
};

} // namespace Platform
