#pragma once

#include "platform/engine/Geometry.h"

#include <string>
#include <vector>

// The four model figures of the drawing test, as the patient is to trace them: polylines
// in framebuffer pixels (1620 x 1080, origin at the lower left), each in the order of
// the pen. The deviation fields and the model pictures are both made from these, so a
// picture and the cells the evaluation treats as its figure coincide.
class GrafoFigures {
public:
    using Polyline = std::vector<Platform::Vec2>;

    static constexpr int count = 4;
    static constexpr int framebufferWidth = 1620;
    static constexpr int framebufferHeight = 1080;
    static constexpr int cellsX = 160;
    static constexpr int cellsY = 120;
    // The model pictures reach this many cells beyond the figure's cells on every side,
    // so that the guide line, wider than a cell, is not cut where the figure ends. The
    // scene widens the figure's box by the same margin when it places a picture.
    static constexpr int pictureMarginCells = 2;

    // The file stem of figure 0 to 3: "M", "3", "S", "Spiral".
    static std::string stem(int figure);
    // The strokes of figure 0 to 3 (M, 3, S, spiral).
    static std::vector<Polyline> strokes(int figure);
};
