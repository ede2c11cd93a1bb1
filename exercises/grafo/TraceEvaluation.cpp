#include "exercises/grafo/TraceEvaluation.h"

#include "exercises/ExerciseScene.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

using Platform::Vec2;

namespace {

// The nearest whole number to x in [0, last], halves to even, as a cell index. Adding
// and taking away 2^23 leaves a float with no fraction bits, so the addition itself
// rounds, to even in the default rounding mode: the same as nearbyint, without a call
// into the maths library on every point of a trace.
int roundedIndex(float x, float last)
{
    float const twoTo23 = 8388608.f;
    float clamped = std::min(std::max(x, 0.f), last);
    return static_cast<int>((clamped + twoTo23) - twoTo23);
}

// Point s of a densified segment: p + (q - p) / d * s, with step = (q - p) / d.
Vec2 pointOfRun(Vec2 p, Vec2 step, int s)
{
    return { p.x + step.x * static_cast<float>(s), p.y + step.y * static_cast<float>(s) };
}

} // namespace

template<typename Visit, typename VisitRun>
void TraceEvaluation::forEachDensified(
    std::vector<Vec2> const& valores, int d, Visit&& visit, VisitRun&& visitRun)
{
    if (valores.empty())
        return;
    for (size_t k = 0; k + 1 < valores.size(); ++k) {
        Vec2 p = valores[k];
        Vec2 q = valores[k + 1];
        if (isStrokeMarker(q)) {
            visit(p);
        } else if (isStrokeMarker(p)) {
            // The first point of a stroke is the start of its first segment.
        } else if (distance(p, q) > densifyBeyondPixels) {
            float const divisions = static_cast<float>(d);
            // The points p + step * s for s = 0 to d - 1.
            visitRun(p, Vec2 { (q.x - p.x) / divisions, (q.y - p.y) / divisions }, d);
        } else {
            visit(p);
        }
    }
    visit(valores.back());
}

std::vector<Vec2> TraceEvaluation::densify(std::vector<Vec2> const& valores, int d)
{
    MV_ASSERT(d > 0, "TraceEvaluation::densify: pass one division or more");
    std::vector<Vec2> points;
    auto visit = [&](Vec2 p) { points.push_back(p); };
    forEachDensified(valores, d, visit, [&](Vec2 p, Vec2 step, int count) {
        for (int s = 0; s < count; ++s)
            visit(pointOfRun(p, step, s));
    });
    return points;
}

TraceEvaluation::Cell TraceEvaluation::cellOf(
    Vec2 screenPixels, float offSetX, float offSetY, int tamX, int tamY)
{
    return { roundedIndex(screenPixels.x * offSetX, tamX - 1),
        roundedIndex(screenPixels.y * offSetY, tamY - 1) };
}

TraceEvaluation::Result TraceEvaluation::evaluate(std::vector<Vec2> const& valores,
    DeviationField const& matrizX, DeviationField const& matrizY, float offSetX, float offSetY, float density,
    DeviationField& matrizNoRetorno, int d)
{
    MV_ASSERT(matrizX.sameSize(matrizY) && !matrizX.empty(),
        "TraceEvaluation::evaluate: load both components of the field, of one size, before evaluating");
    MV_ASSERT(density > 0 && offSetX > 0 && offSetY > 0,
        "TraceEvaluation::evaluate: check the density and the screen size before evaluating");
    MV_ASSERT(d > 0, "TraceEvaluation::evaluate: pass one division or more");
    Result result;
    matrizNoRetorno = DeviationField(matrizX.tamX(), matrizX.tamY());
    int const tamX = matrizX.tamX(), tamY = matrizX.tamY();
    // The cells are clamped into the grid, so the values are read without a bounds check.
    float* const marks = matrizNoRetorno.values().data();
    float const* const xs = matrizX.values().data();
    float const* const ys = matrizY.values().data();
    float const perCentimetre = density * ExerciseScene::inchesPerCentimetre;
    auto count = [&](size_t cell) {
        float& counted = marks[cell];
        if (counted != 0)
            return;
        float mx = xs[cell] / offSetX;
        float my = ys[cell] / offSetY;
        result.errorEnPixeles = std::sqrt(mx * mx + my * my);
        result.errorEnCM = result.errorEnPixeles / perCentimetre;
        result.sumaError += result.errorEnCM;
        counted = 1;
        ++result.cells;
    };
    auto visit = [&](Vec2 p) {
        Cell c = cellOf(p, offSetX, offSetY, tamX, tamY);
        count(static_cast<size_t>(c.i) * tamY + c.j);
    };
    // The cells of a segment's points are worked out in blocks, a loop the compiler
    // can run several points at a time; consecutive points mostly share a cell, which
    // is then looked at once. The points and their rounding are those of visit().
    auto visitRun = [&](Vec2 p, Vec2 step, int n) {
        constexpr int block = 64;
        int cells[block];
        float const lastX = static_cast<float>(tamX - 1), lastY = static_cast<float>(tamY - 1);
        int previous = -1;
        for (int start = 0; start < n; start += block) {
            int m = std::min(block, n - start);
            for (int s = 0; s < m; ++s) {
                Vec2 point = pointOfRun(p, step, start + s);
                cells[s]
                    = roundedIndex(point.x * offSetX, lastX) * tamY + roundedIndex(point.y * offSetY, lastY);
            }
            for (int s = 0; s < m; ++s) {
                if (cells[s] == previous)
                    continue;
                previous = cells[s];
                count(static_cast<size_t>(previous));
            }
        }
    };
    forEachDensified(valores, d, visit, visitRun);
    return result;
}
