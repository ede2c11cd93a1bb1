#pragma once

#include "tools/grafo/GrafoFigures.h"

#include <string>
#include <vector>

// Turns a figure's strokes into its deviation field: the cells of the figure, and for
// every cell the displacement, in cells, to the nearest cell of the figure.
class FieldGenerator {
public:
    struct Field {
        int tamX { GrafoFigures::cellsX };
        int tamY { GrafoFigures::cellsY };
        // Index i * tamY + j for column i (from the left) and row j (from the bottom).
        std::vector<bool> figure;
        std::vector<int> dx;
        std::vector<int> dy;
    };

    // The bounding box of the figure's cells, in cell indices.
    struct CellBox {
        int minX { 0 };
        int maxX { 0 };
        int minY { 0 };
        int maxY { 0 };
    };

    // The cell of a framebuffer point, rounded as the evaluation of a trace rounds it.
    static int cellOf(double pixels, int cells, int framebufferPixels);

    // Every cell that a stroke passes through, with both neighbours where it runs within
    // a hair of a cell border, so that a point anywhere on the strokes rounds into a
    // cell of the figure whatever the precision of the arithmetic that rounds it.
    static std::vector<bool> rasterise(std::vector<GrafoFigures::Polyline> const& strokes);

    // The field of a figure, the nearest cells found by an exact Euclidean distance
    // transform over cells measured in framebuffer pixels (10.125 by 9 pixels each).
    static Field generate(std::vector<GrafoFigures::Polyline> const& strokes);
    static Field generate(int figure) { return generate(GrafoFigures::strokes(figure)); }

    static CellBox figureBox(Field const& field);

    // The asset text: tamX lines of tamY comma-separated values, line i being column i.
    static std::string toText(std::vector<int> const& values, int tamX, int tamY);
};
