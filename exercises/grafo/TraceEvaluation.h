#pragma once

#include "exercises/grafo/DeviationField.h"
#include "platform/engine/Geometry.h"

#include <vector>

// Judges a drawing against a figure's deviation field. The trace is the list of
// recorded pointer positions in screen pixels, each stroke opened by the marker (0, 0);
// it is followed along straight segments between the recorded positions, and every cell
// of the grid that it passes contributes the deviation of that cell once.
class TraceEvaluation {
public:
    static constexpr int divisions = 200;
    // Recorded positions this close or closer are not joined by intermediate points.
    static constexpr float densifyBeyondPixels = 2;

    struct Cell {
        int i { 0 };
        int j { 0 };
        bool operator==(Cell const&) const = default;
    };
    struct Result {
        // The sum of the deviations of the distinct cells, in centimetres.
        float sumaError { 0 };
        // How many distinct cells were counted.
        int cells { 0 };
        // The deviation of the last cell counted, in pixels and in centimetres.
        float errorEnPixeles { 0 };
        float errorEnCM { 0 };
    };

    static Platform::Vec2 strokeMarker() { return { 0, 0 }; }
    static bool isStrokeMarker(Platform::Vec2 p) { return p.x == 0 && p.y == 0; }

    // The trace with d points along every segment longer than two pixels (the segment's
    // end is the next segment's start); a segment that ends a stroke is not followed.
    static std::vector<Platform::Vec2> densify(std::vector<Platform::Vec2> const& valores, int d = divisions);

    // The cell of a screen point: rounded to the nearest cell, halves to even, and kept
    // inside the grid, so that a touch within half a cell of the right or top edge
    // counts in the last cell instead of reading past the grid.
    static Cell cellOf(Platform::Vec2 screenPixels, float offSetX, float offSetY, int tamX, int tamY);

    // offSetX and offSetY are cells per screen pixel, density the stored pixels per
    // inch (above zero). matrizNoRetorno is reset to the grid's size and left marking
    // the counted cells. Nothing is counted for an empty trace.
    static Result evaluate(std::vector<Platform::Vec2> const& valores, DeviationField const& matrizX,
        DeviationField const& matrizY, float offSetX, float offSetY, float density,
        DeviationField& matrizNoRetorno, int d = divisions);

private:
    // Calls visit(point) for single points and visitRun(p, step, n) for the n points
    // p + step * s of a densified segment, in the order of the densified trace.
    template<typename Visit, typename VisitRun>
    static void forEachDensified(
        std::vector<Platform::Vec2> const& valores, int d, Visit&& visit, VisitRun&& visitRun);
};
