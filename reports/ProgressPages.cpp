/*
 * Draws measures into a grid of two columns on a PDF page. split() cuts the list into pages,
 * draw() gives each measure of one page its cell, and chart() fills that cell from the top down
 * with caption, plot and numbers. y grows upward, so going down the page is a subtraction. chart()
 * goes through the points of both arms for their common range first, because axes and lines are
 * placed by that range.
 */
#include "reports/ProgressPages.h"

#include "platform/services/DateAxis.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/services/ValueAxis.h"
#include "platform/ui/Chart.h"
#include "reports/MeasureCaption.h"
#include "reports/ProgressNumbers.h"

#include <algorithm>
#include <cmath>

using Platform::Color;
using Platform::PdfDocument;
using Platform::Vec2;
using Style = PdfDocument::TextStyle;

namespace {

Color const ink = Color::rgb(35, 31, 44);
Color const muted = Color::rgb(104, 98, 114);
Color const rule = Color::rgb(222, 216, 226);

void chart(PdfDocument& pdf, ProgressReport const& report, PatientHistory::Measure const& m, float left,
    float top, float width)
{
    auto const& h = report.history;
    auto const& P = report.P;
    Style const caption { 7.5f, true, ink };
    Style const small { 6, false, muted };
    Style const value { 7, false, ink };
    Style const strong { 7, true, ink };
    pdf.addText(
        pdf.fitText(MeasureCaption::withNote(m, report.T, Platform::Text::piece(P, 11)), caption, width - 8),
        caption, left + 4, top - 10);

    std::vector<PatientHistory::Point> points[2]
        = { h.points(m, PatientHistory::left), h.points(m, PatientHistory::right) };
    // The day limits start beyond any real day, so the first point sets both. lowY starts at 0, so
    // the value axis reaches down to zero, or further for negative values.
    double lowX = 1e300, highX = -1e300, lowY = 0, highY = 0;
    bool any = false;
    for (auto const& arm : points) {
        for (auto const& p : arm) {
            double x = Platform::DateAxis::days(*h.sessions()[p.session].when);
            lowX = std::min(lowX, x);
            highX = std::max(highX, x);
            lowY = std::min(lowY, static_cast<double>(p.value));
            // The first point replaces the starting 0, so the top can be negative: -5 and -2 give
            // a range from -5 to -2.
            highY = any ? std::max(highY, static_cast<double>(p.value)) : p.value;
            any = true;
        }
    }
    // With no points there is nothing to scale by, and the cell keeps its caption alone, without
    // axes or numbers.
    if (!any)
        return;
    // at() divides by highX - lowX, so the two must differ from here on, even when there is a
    // single date.
    Platform::DateAxis::padded(lowX, highX);
    // Keeps the value range from being zero, which at() divides by as well: values that are all 0
    // get an axis from 0 to 1.
    if (highY <= lowY)
        highY = lowY + 1;
    // Leaves 12% of room above the highest value: 0 to 50 becomes 0 to 56. The ticks are worked
    // out from the raised top.
    highY += (highY - lowY) * 0.12;
    auto yTicks = Platform::ValueAxis::ticks(lowY, highY);

    float const plotLeft = left + 30, plotRight = left + width - 10;
    float const plotTop = top - 18, plotBottom = top - 92;
    // Maps a day and a value linearly onto the plot, which is 74 high. On an axis from 0 to 56 the
    // value 28 lies 37 above plotBottom.
    auto at = [&](double day, double v) {
        return Vec2 { static_cast<float>(plotLeft + (day - lowX) / (highX - lowX) * (plotRight - plotLeft)),
            static_cast<float>(plotBottom + (v - lowY) / (highY - lowY) * (plotTop - plotBottom)) };
    };
    // Grid lines are drawn before the curves, so the curves lie on top.
    for (double v : yTicks) {
        float y = at(lowX, v).y;
        pdf.addLine(plotLeft, y, plotRight, y, 0.4f, rule);
        std::string label = Platform::Numbers::formatFloat(static_cast<float>(v));
        // The label's own width is taken off, so labels of any length end 3 short of the axis.
        pdf.addText(label, small, plotLeft - 3 - pdf.textWidth(label, small), y - 2);
    }
    // Allows one date label per 48 of plot width and at least two: a cell 250 wide has a plot of
    // 210, which gives 4.
    int const most = std::max(2, static_cast<int>((plotRight - plotLeft) / 48));
    for (auto const& tick : Platform::DateAxis::ticks(lowX, highX, most)) {
        float x = at(tick.day, lowY).x;
        pdf.addLine(x, plotBottom, x, plotBottom - 2, 0.4f, muted);
        pdf.addText(tick.label, small, x - pdf.textWidth(tick.label, small) / 2, plotBottom - 9);
    }
    pdf.addLine(plotLeft, plotBottom, plotRight, plotBottom, 0.6f, muted);
    std::string unit = MeasureCaption::unitOf(m, report.T);
    if (!unit.empty())
        pdf.addText(unit, small, left + 4, plotTop + 2);
    for (int arm = 0; arm < 2; ++arm) {
        Color color = Platform::Chart::paletteColor(arm);
        std::vector<Vec2> line;
        for (auto const& p : points[arm])
            line.push_back(at(Platform::DateAxis::days(*h.sessions()[p.session].when), p.value));
        pdf.addPolyline(line, 1.2f, color);
        // The dots come after the line so that they cover it.
        for (auto const& v : line)
            pdf.addDot(v, 2.2f, color, Color::rgb(255, 255, 255), 0.5f);
    }

    // The numbers of the screen, a row per arm.
    float const columns[5] = { left + 4, left + 70, left + 120, left + 170, left + 222 };
    // The offsets below are fixed: headings at top - 112, the arms at top - 122 and top - 132, the
    // asymmetry at top - 143. A cell has to be higher than that, or it runs into the next one.
    float y = plotBottom - 20;
    for (int c = 0; c < 4; ++c)
        pdf.addText(Platform::Text::piece(P, 4 + c), small, columns[c + 1], y);
    for (int arm = 0; arm < 2; ++arm) {
        y -= 10;
        auto s = h.summary(m, arm);
        Style armStyle { 7, true, Platform::Chart::paletteColor(arm) };
        pdf.addText(Platform::Text::piece(P, 8 + arm), armStyle, columns[0], y);
        std::string const cells[4]
            = { ProgressNumbers::value(s.first, m), ProgressNumbers::value(s.latest, m),
                  ProgressNumbers::change(s.change, m), ProgressNumbers::percent(s.changePercent) };
        for (int c = 0; c < 4; ++c)
            pdf.addText(cells[c], value, columns[c + 1], y);
    }
    y -= 11;
    std::string asymmetry = Platform::Text::piece(P, 10) + " " + ProgressNumbers::percent(h.asymmetry(m));
    pdf.addText(asymmetry, strong, columns[0], y);
    std::string note = Platform::Text::piece(P, 27);
    if (h.affectedArm() >= 0)
        note += " · " + Platform::Text::piece(P, 12) + ": " + Platform::Text::piece(P, 8 + h.affectedArm());
    // The note starts 8 after the asymmetry, whose width varies, and is fitted to what is left up
    // to 4 from the cell's right edge.
    float noteLeft = columns[0] + pdf.textWidth(asymmetry, strong) + 8;
    pdf.addText(pdf.fitText(note, small, left + width - noteLeft - 4), small, noteLeft, y);
}

} // namespace

// Keeps the order of the measures; 19 of them give pages of 8, 8 and 3, and an empty list gives no
// page.
std::vector<std::vector<PatientHistory::Measure>> ProgressPages::split(
    std::vector<PatientHistory::Measure> const& all)
{
    std::vector<std::vector<PatientHistory::Measure>> pages;
    for (std::size_t i = 0; i < all.size(); i += perPage)
        pages.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), i + perPage)));
    return pages;
}

// Expects at most perPage measures, as split() gives them; more would be placed below the area.
void ProgressPages::draw(PdfDocument& pdf, ProgressReport const& report,
    std::vector<PatientHistory::Measure> const& measures, PatientPages::Area const& area)
{
    float const gap = 10;
    float const width = (area.width - gap) / 2;
    float const height = (area.top - area.bottom) / (perPage / 2);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        // Cells fill row by row: measure 5 goes to the right column of the third row. With an area
        // 510 wide, cells are 250 wide and the right one starts 260 in.
        float left = area.left + static_cast<float>(i % 2) * (width + gap);
        float top = area.top - static_cast<float>(i / 2) * height;
        chart(pdf, report, measures[i], left, top, width);
    }
}
