#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// One series of a chart: its values, one per category, in category order.
struct ChartSeries {
    std::string name;
    bool shown { true };
    // A place in the chart palette; -1 takes the series' own position.
    int colorIndex { -1 };
    std::vector<float> values;
};

// What a chart shows: ordered series and ordered category labels.
struct ChartData {
    std::vector<ChartSeries> series;
    std::vector<std::string> categories;
};

// A bar chart drawn into its object's box: one group of bars per category, one bar per
// shown series, and a legend of the shown series laid out in a given number of rows
// under the plot. Changes to `data` appear after redraw().
class Chart : public Component {
public:
    Chart();
    ~Chart() override;

    ChartData data;

    // The series colours of every chart of the program, by place.
    static Color paletteColor(int index);

    // Empties the series and the categories.
    void clear();
    void setLegendRows(int rows);
    int legendRows() const { return m_legendRows; }
    // Draws the chart afresh from `data` at the next frame.
    void redraw();
    int redraws() const { return m_redraws; }
    // How often Qt Charts has painted the plot: once per size it is drawn at, until the
    // data change.
    int paints() const;

    void render(RenderContext&) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_legendRows { 1 };
    int m_redraws { 0 };
};

} // namespace Platform
