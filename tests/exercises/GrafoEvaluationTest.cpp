#include "exercises/grafo/DeviationField.h"
#include "exercises/grafo/TraceEvaluation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using Platform::Vec2;

namespace {

Vec2 const marker = TraceEvaluation::strokeMarker();
float const cellsPerPixelX = 160.f / 1620;
float const cellsPerPixelY = 120.f / 1080;

struct Field {
    DeviationField x { 160, 120 };
    DeviationField y { 160, 120 };
    DeviationField counted;

    TraceEvaluation::Result evaluate(std::vector<Vec2> const& trace, float density = 160)
    {
        return TraceEvaluation::evaluate(trace, x, y, cellsPerPixelX, cellsPerPixelY, density, counted);
    }
};

// The screen point at the centre of cell (i, j) of a 160 x 120 grid over 1620 x 1080.
Vec2 centre(int i, int j)
{
    return { i * 1620.f / 160, j * 1080.f / 120 };
}

DeviationField realField(char const* name)
{
    std::string error;
    auto field = DeviationField::load(std::string(MAREVO_ASSETS_DIR) + "/grafo/" + name, error);
    EXPECT_TRUE(field) << error;
    return field ? *field : DeviationField {};
}

} // namespace

TEST(DeviationField, ReadsColumnsOfCommaSeparatedDecimals)
{
    std::string error;
    auto field = DeviationField::parse("\n  1,-2.5, 3\r\n0,0,+4.25\r\n\n", error);
    ASSERT_TRUE(field) << error;
    EXPECT_EQ(field->tamX(), 2);
    EXPECT_EQ(field->tamY(), 3);
    EXPECT_EQ(field->at(0, 1), -2.5f);
    EXPECT_EQ(field->at(0, 2), 3.f);
    EXPECT_EQ(field->at(1, 2), 4.25f);
}

TEST(DeviationField, AMalformedFieldIsRefusedWithItsReason)
{
    struct Case {
        char const* text;
        char const* reason;
    };
    Case const cases[] = {
        { "", "the field is empty" },
        { " \n\t ", "the field is empty" },
        { "1,2,3\n4,5\n6,7,8", "line 2 has 2 values where the first has 3" },
        { "1,2\n3,4,5", "line 2 has 3 values where the first has 2" },
        { "1,2\n3,x", "line 2, value 2 (\"x\") is not a number" },
        { "1,,2", "line 1, value 2 (\"\") is not a number" },
        { "1,2\n\n3,4", "line 2, value 1 (\"\") is not a number" },
        { "1,2\n3,1,5", "line 2 has 3 values" },
        { "1,2\nNaN,4", "(\"NaN\") is not a number" },
        { "1,2\n3,Infinity", "(\"Infinity\") is not a number" },
        { "1,2\n3,1e40", "(\"1e40\") is not a number" },
        { "1;2\n3;4", "(\"1;2\") is not a number" },
    };
    for (auto const& c : cases) {
        std::string error;
        EXPECT_FALSE(DeviationField::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(DeviationField::load("/no/such/field.txt", error));
    EXPECT_EQ(error, "cannot read /no/such/field.txt: there is no such file");
}

TEST(TraceEvaluation, DensifiesLongSegmentsAndNeverJoinsStrokes)
{
    // Two strokes: a segment of 10 pixels, then after the lift a segment of 2 pixels.
    std::vector<Vec2> trace { marker, { 100, 100 }, { 110, 100 }, marker, { 300, 50 }, { 302, 50 } };
    auto points = TraceEvaluation::densify(trace);
    ASSERT_EQ(points.size(), 200u + 1 + 1 + 1);
    // The 200 points from the first position up to, not including, the second.
    EXPECT_EQ(points[0], (Vec2 { 100, 100 }));
    EXPECT_FLOAT_EQ(points[1].x, 100.05f);
    EXPECT_FLOAT_EQ(points[199].x, 109.95f);
    // The end of the first stroke, then the start of the second: nothing in between.
    EXPECT_EQ(points[200], (Vec2 { 110, 100 }));
    EXPECT_EQ(points[201], (Vec2 { 300, 50 }));
    // Two pixels apart is not densified; the last recorded position ends the list.
    EXPECT_EQ(points[202], (Vec2 { 302, 50 }));

    EXPECT_TRUE(TraceEvaluation::densify({}).empty());
    EXPECT_EQ(TraceEvaluation::densify({ marker, { 5, 6 } }), (std::vector<Vec2> { { 5, 6 } }));
}

TEST(TraceEvaluation, OneCellOffByOneColumnDeviatesAboutZeroPointOneSixCentimetres)
{
    Field f;
    f.x.at(40, 30) = 1;
    auto result = f.evaluate({ marker, centre(40, 30) });
    EXPECT_FLOAT_EQ(result.errorEnPixeles, 10.125f);
    EXPECT_NEAR(result.sumaError, 10.125 / (160 * 0.3937), 1e-6);
    EXPECT_NEAR(result.sumaError, 0.161, 0.0005);
    EXPECT_EQ(result.cells, 1);
}

TEST(TraceEvaluation, EveryCellCountsOnceHoweverOftenItIsTraced)
{
    Field f;
    for (int i = 0; i < 160; ++i)
        for (int j = 0; j < 120; ++j)
            f.y.at(i, j) = 2; // 18 pixels off everywhere
    std::vector<Vec2> once { marker, centre(20, 50), centre(30, 50) };
    auto single = f.evaluate(once);
    EXPECT_EQ(single.cells, 11);

    // The same line back and forth, and once more as a new stroke.
    std::vector<Vec2> thrice { marker, centre(20, 50), centre(30, 50), centre(20, 50), marker, centre(20, 50),
        centre(30, 50) };
    auto repeated = f.evaluate(thrice);
    EXPECT_EQ(repeated.cells, 11);
    EXPECT_FLOAT_EQ(repeated.sumaError, single.sumaError);
    EXPECT_NEAR(single.sumaError, 11 * 18 / (160 * 0.3937), 1e-4);
    EXPECT_EQ(f.counted.at(25, 50), 1.f);
    EXPECT_EQ(f.counted.at(25, 51), 0.f);
}

TEST(TraceEvaluation, TheGapBetweenTwoStrokesIsNotCounted)
{
    Field f;
    // Cells 21 to 29 of row 50 lie between the strokes and deviate a lot.
    for (int i = 21; i < 30; ++i)
        f.x.at(i, 50) = 50;
    auto result
        = f.evaluate({ marker, centre(18, 50), centre(20, 50), marker, centre(30, 50), centre(32, 50) });
    EXPECT_EQ(result.sumaError, 0.f);
    EXPECT_EQ(result.cells, 6);
}

TEST(TraceEvaluation, PointsAtTheEdgesAreCountedInTheLastCell)
{
    Field f;
    f.x.at(159, 119) = -3;
    f.y.at(159, 0) = 4;
    // 1619 pixels is cell 159.9, which rounds to 160: past the grid, so the last column.
    auto corner = f.evaluate({ marker, { 1619.5f, 1079.5f } });
    EXPECT_EQ(corner.cells, 1);
    EXPECT_FLOAT_EQ(corner.errorEnPixeles, 3 * 10.125f);
    auto bottom = f.evaluate({ marker, { 1700, -20 } });
    EXPECT_FLOAT_EQ(bottom.errorEnPixeles, 4 * 9.f);

    EXPECT_EQ(TraceEvaluation::cellOf({ 1619.9f, 1079.9f }, cellsPerPixelX, cellsPerPixelY, 160, 120),
        (TraceEvaluation::Cell { 159, 119 }));
    // Halves round to the even neighbour: 2.5 cells is cell 2, 3.5 is cell 4.
    EXPECT_EQ(TraceEvaluation::cellOf({ 2.5f, 3.5f }, 1, 1, 10, 10), (TraceEvaluation::Cell { 2, 4 }));
    // A field far smaller than the screen is read inside its bounds as well.
    DeviationField tinyX(3, 2), tinyY(3, 2), counted;
    auto tiny = TraceEvaluation::evaluate(
        { marker, { 10, 10 }, { 1600, 1000 } }, tinyX, tinyY, cellsPerPixelX, cellsPerPixelY, 160, counted);
    // (10, 10) is cell (1, 1); everything beyond lands in the last cell, (2, 1).
    EXPECT_EQ(tiny.cells, 2);
    EXPECT_EQ(counted.at(1, 1), 1.f);
    EXPECT_EQ(counted.at(2, 1), 1.f);
}

// A straight stroke five cells right of the M's left bar, from 300 to 650 pixels up:
// rows 33 to 72, forty cells each 5 x 10.125 pixels from the bar, and nearer to the bar
// than to any other part of the letter.
TEST(TraceEvaluation, AStrokeBesideTheLeftBarOfTheM)
{
    auto x = realField("M_X.txt");
    auto y = realField("M_Y.txt");
    float const barX = 55 * 10.125f;
    DeviationField counted;
    auto result
        = TraceEvaluation::evaluate({ marker, { barX + 5 * 10.125f, 300 }, { barX + 5 * 10.125f, 650 } }, x,
            y, cellsPerPixelX, cellsPerPixelY, 160, counted);
    EXPECT_EQ(result.cells, 40);
    EXPECT_NEAR(result.sumaError, 40 * 5 * 10.125 / (160 * 0.3937), 1e-3);
    EXPECT_NEAR(result.sumaError, 32.147, 1e-3);

    // On the bar itself nothing deviates.
    auto onBar = TraceEvaluation::evaluate(
        { marker, { barX, 300 }, { barX, 650 } }, x, y, cellsPerPixelX, cellsPerPixelY, 160, counted);
    EXPECT_EQ(onBar.sumaError, 0.f);
}

// The evaluation works out the cells of a segment in blocks; it must count exactly the
// cells that the densified points, rounded one by one, land in.
TEST(TraceEvaluation, CountsTheCellsOfTheDensifiedPointsOneByOne)
{
    auto x = realField("Spiral_X.txt");
    auto y = realField("Spiral_Y.txt");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-30, 1650);
    std::uniform_real_distribution<float> jump(-40, 40);
    std::vector<Vec2> trace;
    Vec2 at { 800, 500 };
    for (int k = 0; k < 600; ++k) {
        if (k % 50 == 0) {
            trace.push_back(marker);
            at = { coordinate(random), coordinate(random) * 0.66f };
        }
        at = at + Vec2 { jump(random), jump(random) };
        trace.push_back(at);
    }
    DeviationField counted;
    auto result = TraceEvaluation::evaluate(trace, x, y, cellsPerPixelX, cellsPerPixelY, 160, counted);

    DeviationField seen(160, 120);
    double sum = 0;
    int cells = 0;
    for (Vec2 p : TraceEvaluation::densify(trace)) {
        auto c = TraceEvaluation::cellOf(p, cellsPerPixelX, cellsPerPixelY, 160, 120);
        if (seen.at(c.i, c.j) != 0)
            continue;
        seen.at(c.i, c.j) = 1;
        ++cells;
        float mx = x.at(c.i, c.j) / cellsPerPixelX, my = y.at(c.i, c.j) / cellsPerPixelY;
        sum += std::sqrt(mx * mx + my * my) / (160 * 0.3937f);
    }
    EXPECT_EQ(result.cells, cells);
    EXPECT_NEAR(result.sumaError, sum, 1e-3);
    for (int i = 0; i < 160; ++i)
        for (int j = 0; j < 120; ++j)
            ASSERT_EQ(counted.at(i, j), seen.at(i, j)) << i << "," << j;
}
