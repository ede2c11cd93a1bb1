/*
 * Checks the distance transform on small grids, then the committed field and picture files of the
 * figures against the generator and the trace evaluation. The transform is compared with a search
 * through all features, and the same search later judges the fields read from the assets. The last
 * test closes the circle: points taken from the strokes themselves must be evaluated as free of
 * error. Grids are flat vectors stored column by column, cell (i, j) at i * height + j.
 */
#include "exercises/grafo/DeviationField.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "support/TestSupport.h"
#include "tools/grafo/DistanceTransform.h"
#include "tools/grafo/FieldGenerator.h"
#include "tools/grafo/GrafoFigures.h"

#include <QImage>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Cells are wider than they are high, so a step to the side counts for more than a step up; a
// search that counted cells would pick other neighbours.
constexpr double cellX = 1620.0 / 160;
constexpr double cellY = 1080.0 / 120;

std::string assetPath(int figure, char const* suffix)
{
    return std::string(MAREVO_ASSETS_DIR) + "/grafo/" + GrafoFigures::stem(figure) + suffix;
}

// An ASSERT macro cannot stand in a function that returns a value, so a file that fails to load is
// recorded with EXPECT and a default field is handed back to the caller.
DeviationField loadAsset(int figure, char const* suffix)
{
    std::string error;
    auto field = DeviationField::load(assetPath(figure, suffix), error);
    EXPECT_TRUE(field) << error;
    return field ? *field : DeviationField {};
}

double squaredDistance(int i0, int j0, int i1, int j1, double sx, double sy)
{
    double dx = (i1 - i0) * sx, dy = (j1 - j0) * sy;
    return dx * dx + dy * dy;
}

// The nearest features by looking at every feature from every cell.
std::vector<double> bruteForce(std::vector<bool> const& feature, int w, int h, double sx, double sy)
{
    // Stays infinite in every cell when no feature is set.
    std::vector<double> best(feature.size(), std::numeric_limits<double>::infinity());
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            for (int fi = 0; fi < w; ++fi)
                for (int fj = 0; fj < h; ++fj)
                    if (feature[fi * h + fj])
                        best[i * h + j] = std::min(best[i * h + j], squaredDistance(i, j, fi, fj, sx, sy));
    return best;
}

} // namespace

// Each case has its own fixed seed, and the failure messages name it, so a failing grid can be
// made again.
TEST(DistanceTransform, FindsTheNearestFeatureOnRandomGridsOfAnyCellShape)
{
    struct Case {
        int w, h;
        double sx, sy, density;
        unsigned seed;
    };
    Case const cases[] = {
        { 23, 17, 1, 1, 0.05, 1 },
        { 31, 9, cellX, cellY, 0.02, 2 },
        { 12, 40, 3, 0.5, 0.1, 3 },
        { 16, 16, 1, 1, 0.004, 4 }, // a single feature or two
        { 7, 5, 2, 1, 0.9, 5 },
    };
    for (auto const& c : cases) {
        std::mt19937 random(c.seed);
        std::bernoulli_distribution isFeature(c.density);
        std::vector<bool> feature(c.w * c.h);
        for (size_t k = 0; k < feature.size(); ++k)
            feature[k] = isFeature(random);
        // One feature is set by hand, as the draw may give none: 16 x 16 cells at a density of
        // 0.004 yield about one on average. There it is cell (8, 5), index 8 * 16 + 5 = 133.
        feature[(c.w / 2) * c.h + c.h / 3] = true;
        auto nearest = DistanceTransform::nearestFeature(feature, c.w, c.h, c.sx, c.sy);
        auto best = bruteForce(feature, c.w, c.h, c.sx, c.sy);
        for (int i = 0; i < c.w; ++i) {
            for (int j = 0; j < c.h; ++j) {
                auto n = nearest[i * c.h + j];
                // The range checks come before the lookup, so a result of (-1, -1) fails here
                // without being used as an index.
                ASSERT_TRUE(n.x >= 0 && n.x < c.w && n.y >= 0 && n.y < c.h && feature[n.x * c.h + n.y])
                    << "seed " << c.seed << " cell " << i << "," << j;
                // Distances are compared and not cells, because either of two equally near
                // features is a valid answer.
                EXPECT_NEAR(squaredDistance(i, j, n.x, n.y, c.sx, c.sy), best[i * c.h + j], 1e-9)
                    << "seed " << c.seed << " cell " << i << "," << j;
            }
        }
    }
}

TEST(DistanceTransform, WithoutAnyFeatureEveryCellHasNone)
{
    auto nearest = DistanceTransform::nearestFeature(std::vector<bool>(12, false), 4, 3, 1, 1);
    for (auto n : nearest)
        EXPECT_EQ(n, (DistanceTransform::Cell { -1, -1 }));
}

// The committed assets are what the generator makes of the figures now: a change of a
// figure that was not followed by a new run of the generator fails here.
TEST(GrafoAssets, AreTheGeneratorsOutputForTheFigures)
{
    for (int figure = 0; figure < GrafoFigures::count; ++figure) {
        auto field = FieldGenerator::generate(figure);
        // Compared as text, so a change in the layout of the values fails just as a changed value
        // does.
        EXPECT_EQ(Testing::readFile(assetPath(figure, "_X.txt")), FieldGenerator::toText(field.dx, 160, 120))
            << GrafoFigures::stem(figure);
        EXPECT_EQ(Testing::readFile(assetPath(figure, "_Y.txt")), FieldGenerator::toText(field.dy, 160, 120))
            << GrafoFigures::stem(figure);
    }
}

// Judges the files by their meaning and not by their text: which cells are zero, and where the
// others lead.
TEST(GrafoAssets, ZeroCellsAreTheFigureAndEveryOtherCellPointsAtANearestOne)
{
    for (int figure = 0; figure < GrafoFigures::count; ++figure) {
        SCOPED_TRACE(GrafoFigures::stem(figure));
        auto x = loadAsset(figure, "_X.txt");
        auto y = loadAsset(figure, "_Y.txt");
        ASSERT_EQ(x.tamX(), 160);
        ASSERT_EQ(x.tamY(), 120);
        ASSERT_TRUE(x.sameSize(y));

        // Drawn afresh from the strokes, so the zero cells of the files are held against the
        // figure itself.
        auto raster = FieldGenerator::rasterise(GrafoFigures::strokes(figure));
        std::vector<bool> zero(160 * 120);
        int zeroCells = 0;
        for (int i = 0; i < 160; ++i) {
            for (int j = 0; j < 120; ++j) {
                zero[i * 120 + j] = x.at(i, j) == 0 && y.at(i, j) == 0;
                zeroCells += zero[i * 120 + j];
                EXPECT_EQ(zero[i * 120 + j], raster[i * 120 + j]) << "cell " << i << "," << j;
            }
        }
        // A figure a finger can follow spans many cells.
        EXPECT_GT(zeroCells, 100);

        // Looks at 19,200 cells from each of 19,200, some 369 million pairs per figure, which
        // makes this by far the heaviest step of the test.
        auto best = bruteForce(zero, 160, 120, cellX, cellY);
        for (int i = 0; i < 160; ++i) {
            for (int j = 0; j < 120; ++j) {
                // The values are displacements and not positions: 3 and -2 in cell (10, 20) lead
                // to cell (13, 18).
                int ti = i + static_cast<int>(x.at(i, j)), tj = j + static_cast<int>(y.at(i, j));
                ASSERT_TRUE(ti >= 0 && ti < 160 && tj >= 0 && tj < 120 && zero[ti * 120 + tj])
                    << "cell " << i << "," << j << " points at " << ti << "," << tj;
                EXPECT_NEAR(squaredDistance(i, j, ti, tj, cellX, cellY), best[i * 120 + j], 1e-6)
                    << "cell " << i << "," << j;
            }
        }
    }
}

// The picture covers the box from the first figure cell's centre to the last one's and
// two cells more on every side, at twice the framebuffer's pixels, so stretched over that
// box it lies on the figure.
TEST(GrafoAssets, PicturesSpanTheBoxOfTheirFiguresCells)
{
    for (int figure = 0; figure < GrafoFigures::count; ++figure) {
        auto box = FieldGenerator::figureBox(FieldGenerator::generate(figure));
        QImage picture(QString::fromStdString(assetPath(figure, ".png")));
        ASSERT_FALSE(picture.isNull()) << GrafoFigures::stem(figure);
        // The 4 is the margin of two cells on both sides. For the M the columns run from 55 to
        // 105, so the width is 54 * 10.125 * 2 = 1093.5, rounded to 1094; its rows 24 to 100 give
        // a height of 80 * 9 * 2 = 1440.
        EXPECT_EQ(picture.width(), qRound((box.maxX - box.minX + 4) * cellX * 2));
        EXPECT_EQ(picture.height(), qRound((box.maxY - box.minY + 4) * cellY * 2));
    }
}

// A finger that follows a figure exactly, recorded at its vertices and at points along
// its segments, never leaves the figure's cells.
TEST(GrafoAssets, ATraceAlongTheFigureDeviatesNothing)
{
    for (int figure = 0; figure < GrafoFigures::count; ++figure) {
        SCOPED_TRACE(GrafoFigures::stem(figure));
        auto x = loadAsset(figure, "_X.txt");
        auto y = loadAsset(figure, "_Y.txt");
        std::vector<Platform::Vec2> trace;
        for (auto const& stroke : GrafoFigures::strokes(figure)) {
            // A marker goes before the points of each stroke, so that the evaluation can tell
            // where one begins.
            trace.push_back(TraceEvaluation::strokeMarker());
            for (size_t k = 0; k + 1 < stroke.size(); ++k) {
                // The value 0 gives the vertex at the segment's start, the other two give points
                // inside it that fall on no regular step.
                for (float t : { 0.f, 0.37f, 0.81f })
                    trace.push_back(stroke[k] + (stroke[k + 1] - stroke[k]) * t);
            }
            // No t reaches 1, so the end of the last segment has to be added by hand.
            trace.push_back(stroke.back());
        }
        DeviationField counted;
        // The two factors turn pixels into cells in float, while the figure was rasterised in
        // double. Points close to a cell border may round differently in the two, which the
        // generator allows for by marking both neighbours.
        auto result = TraceEvaluation::evaluate(trace, x, y, 160.f / 1620, 120.f / 1080, 160, counted);
        // Exactly zero is meant: one point outside the figure's cells would add to the sum.
        EXPECT_EQ(result.sumaError, 0.f);
        // Guards against a pass with nothing evaluated, as an empty trace would have no error
        // either.
        EXPECT_GT(result.cells, 50);
    }
}
