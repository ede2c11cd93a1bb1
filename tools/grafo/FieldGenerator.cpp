/*
 * Rasterises strokes into grid cells and derives from them the displacement of every cell to the
 * figure. Points are first divided by the cell size, which puts cell centres at whole numbers and
 * borders at halves, so rounding a coordinate names its cell. The flags then go through the
 * distance transform, whose nearest cells become differences in column and row. The box and the
 * text are read off the finished field, and all grids share the index i * tamY + j.
 */
#include "tools/grafo/FieldGenerator.h"

#include "tools/grafo/DistanceTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast comes before the division: in whole numbers 1620 / 160 would be 10 and not 10.125.
constexpr double cellPixelsX = double(GrafoFigures::framebufferWidth) / GrafoFigures::cellsX;
constexpr double cellPixelsY = double(GrafoFigures::framebufferHeight) / GrafoFigures::cellsY;
// How near a cell border a point must come for both neighbours to be marked, in cells.
constexpr double hair = 1e-4;

// Sets flags in a vector it only refers to, which must outlive it. Coordinates are in cells, and
// points that round to a cell outside the grid are dropped.
struct Marker {
    std::vector<bool>& cells;

    void mark(double u, double v)
    {
        int i = static_cast<int>(std::nearbyint(u));
        int j = static_cast<int>(std::nearbyint(v));
        if (i >= 0 && i < GrafoFigures::cellsX && j >= 0 && j < GrafoFigures::cellsY)
            cells[i * GrafoFigures::cellsY + j] = true;
    }
    // The cells of the point and of its neighbours within a hair on either axis.
    void markAround(double u, double v)
    {
        // Well inside a cell all nine probes hit the same one; at a border they reach two cells,
        // at a corner four.
        for (double du : { -hair, 0.0, hair }) {
            for (double dv : { -hair, 0.0, hair })
                mark(u + du, v + dv);
        }
    }
};

// The parameters in (0, 1) at which the coordinate from a to b crosses a cell border,
// the borders lying halfway between cell centres.
void appendCrossings(double a, double b, std::vector<double>& out)
{
    if (a == b)
        return;
    double lo = std::min(a, b), hi = std::max(a, b);
    // From 1.2 to 3.7 the borders are 1.5, 2.5 and 3.5, at t = 0.12, 0.52 and 0.92. When b is
    // below a the values come out falling, so the caller has to sort.
    for (double border = std::ceil(lo - 0.5) + 0.5; border < hi; border += 1) {
        double t = (border - a) / (b - a);
        if (t > 0 && t < 1)
            out.push_back(t);
    }
}

} // namespace

// Does not clamp: 560 pixels of 1620 over 160 cells give 55.3 and so cell 55, but 1620 gives 160,
// one past the last.
int FieldGenerator::cellOf(double pixels, int cells, int framebufferPixels)
{
    return static_cast<int>(std::nearbyint(pixels * cells / framebufferPixels));
}

std::vector<bool> FieldGenerator::rasterise(std::vector<GrafoFigures::Polyline> const& strokes)
{
    std::vector<bool> cells(GrafoFigures::cellsX * GrafoFigures::cellsY, false);
    Marker marker { cells };
    std::vector<double> ts;
    for (auto const& stroke : strokes) {
        for (size_t k = 0; k < stroke.size(); ++k) {
            double u0 = stroke[k].x / cellPixelsX, v0 = stroke[k].y / cellPixelsY;
            marker.markAround(u0, v0);
            // The last point starts no segment; a stroke of a single point ends here with just its
            // surroundings marked.
            if (k + 1 == stroke.size())
                break;
            double u1 = stroke[k + 1].x / cellPixelsX, v1 = stroke[k + 1].y / cellPixelsY;
            // The segment lies in one cell between two border crossings: its middle there
            // names that cell, and each crossing names the two cells it separates.
            ts.assign({ 0.0, 1.0 });
            appendCrossings(u0, u1, ts);
            appendCrossings(v0, v1, ts);
            // Crossings of columns and rows were appended one axis after the other; only in order
            // do neighbouring values enclose a piece that lies in one cell.
            std::sort(ts.begin(), ts.end());
            for (size_t c = 0; c + 1 < ts.size(); ++c) {
                double t = (ts[c] + ts[c + 1]) / 2;
                marker.mark(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t);
                double e = ts[c + 1];
                marker.markAround(u0 + (u1 - u0) * e, v0 + (v1 - v0) * e);
            }
        }
    }
    return cells;
}

FieldGenerator::Field FieldGenerator::generate(std::vector<GrafoFigures::Polyline> const& strokes)
{
    Field field;
    field.figure = rasterise(strokes);
    // The spacing is passed in pixels, so a figure cell one row away (9) wins over one a column
    // away (10.125).
    auto nearest
        = DistanceTransform::nearestFeature(field.figure, field.tamX, field.tamY, cellPixelsX, cellPixelsY);
    field.dx.resize(nearest.size());
    field.dy.resize(nearest.size());
    for (int i = 0; i < field.tamX; ++i) {
        for (int j = 0; j < field.tamY; ++j) {
            auto n = nearest[i * field.tamY + j];
            // A figure cell is its own nearest and gets 0. Without any figure cell all
            // displacements are 0 too, and only the flags in figure tell the two apart.
            field.dx[i * field.tamY + j] = n.x < 0 ? 0 : n.x - i;
            field.dy[i * field.tamY + j] = n.y < 0 ? 0 : n.y - j;
        }
    }
    return field;
}

FieldGenerator::CellBox FieldGenerator::figureBox(Field const& field)
{
    // Starts inside out, so the first figure cell sets all four sides. With no figure cell it
    // stays that way, each maximum at -1 and below its minimum.
    CellBox box { field.tamX, -1, field.tamY, -1 };
    for (int i = 0; i < field.tamX; ++i) {
        for (int j = 0; j < field.tamY; ++j) {
            if (!field.figure[i * field.tamY + j])
                continue;
            box.minX = std::min(box.minX, i);
            box.maxX = std::max(box.maxX, i);
            box.minY = std::min(box.minY, j);
            box.maxY = std::max(box.maxY, j);
        }
    }
    return box;
}

std::string FieldGenerator::toText(std::vector<int> const& values, int tamX, int tamY)
{
    std::string text;
    text.reserve(values.size() * 3);
    for (int i = 0; i < tamX; ++i) {
        for (int j = 0; j < tamY; ++j) {
            if (j > 0)
                text += ',';
            text += std::to_string(values[i * tamY + j]);
        }
        text += '\n';
    }
    return text;
}
