#include "exercises/extension/CalculoArea.h"

#include "exercises/ExerciseRun.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/WorldSprite.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// At 100 pixels per inch a centimetre is 39.3701 pixels.
constexpr float pixelsPerCm = 100 * 0.393701f;

struct AreaRun : ExerciseRun {
    explicit AreaRun(float density = 100)
        : ExerciseRun("Extension")
    {
        app.services().settings().setFloat("dpi", density);
        frames(1);
    }
    CalculoArea& test() { return component<CalculoArea>("Main Camera"); }
    // Fingers 0, 1, ... down at these points, given in centimetres.
    void place(std::vector<Vec2> const& cm)
    {
        for (size_t i = 0; i < cm.size(); ++i)
            down(static_cast<int>(i), cm[i] * pixelsPerCm);
        frames(1);
    }
    void moveTo(std::vector<Vec2> const& cm)
    {
        for (size_t i = 0; i < cm.size(); ++i)
            engine().queueInput({ InputEvent::Type::TouchMove, static_cast<int>(i), cm[i] * pixelsPerCm });
        frames(1);
    }
    void lift(int finger)
    {
        up(finger);
        frames(2);
    }
    bool lineShown(int marker)
    {
        auto& m = test().botones[marker];
        return m.object->activeInHierarchy() && m.line->enabled() && m.line->pointCount() == 2;
    }
};

std::vector<Vec2> const pentagon { { 2, 2 }, { 6, 2 }, { 7, 5 }, { 4, 7 }, { 1, 5 } };

// The pentagon scaled about the origin by k keeps its nearest-neighbour tour and has
// k x k times its 21 cm2.
std::vector<Vec2> scaledPentagon(float k)
{
    std::vector<Vec2> points;
    for (auto p : pentagon)
        points.push_back(p * k);
    return points;
}

} // namespace

TEST(CalculoArea, AKnownPentagonOfTouchesGivesItsAreaInSquareCentimetres)
{
    AreaRun run;
    run.place(pentagon);
    auto& test = run.test();
    // Shoelace over the vertices: |(4 - 12) + (30 - 14) + (49 - 20) + (20 - 7) + (2 - 10)| / 2.
    EXPECT_FLOAT_EQ(test.area, 21);
    // The nearest-neighbour tour from touch 0: (2,2), (1,5), (4,7), (7,5), (6,2).
    EXPECT_EQ(test.orden, (std::vector<int> { 0, 4, 3, 2, 1 }));
    for (int m = 0; m < 5; ++m)
        EXPECT_TRUE(run.lineShown(m)) << m;
    auto const& closing = test.botones[1].line->points();
    EXPECT_EQ(closing.back(), test.botones[0].sprite->position()) << "the last vertex closes on the first";

    // The marker sits under the fingertip, in the world through the main camera.
    auto* camera = Camera::main(run.engine());
    Vec2 back = camera->worldToScreen(test.botones[2].sprite->position());
    EXPECT_NEAR(back.x, 7 * pixelsPerCm, 1e-2);
    EXPECT_NEAR(back.y, 5 * pixelsPerCm, 1e-2);

    // The first posture is both the minimum and the maximum, no time apart.
    EXPECT_EQ(run.datos().areaMinima, 21);
    EXPECT_EQ(run.datos().areaMaxima, 21);
    EXPECT_EQ(run.datos().tiempoFyE, 0);
    EXPECT_EQ(run.text("TextoAreaMaxima"), "Maximum\n21.0 cm²");
    EXPECT_EQ(run.text("TextoAreaMinima"), "Minimum\n21.0 cm²");
    EXPECT_FALSE(test.cruce) << "a simple polygon crosses nothing";
}

TEST(CalculoArea, VerticesAreRoundedToOneDecimalBeforeTheArea)
{
    AreaRun run;
    // (0.24, 0.24), (2.36, 0.24), (0.24, 2.36) span 2.2472 cm² as touched, but the area is
    // that of (0.2, 0.2), (2.4, 0.2), (0.2, 2.4).
    run.place({ { 0.24f, 0.24f }, { 2.36f, 0.24f }, { 0.24f, 2.36f } });
    EXPECT_NEAR(run.test().area, 2.42f, 1e-4);
}

TEST(CalculoArea, TheMinimumIsAboveTwoSquareCentimetresAndTheRunCountsOnce)
{
    AreaRun run;
    // Exactly 2.0 cm²: never the minimum, though it is the first maximum.
    run.place({ { 1, 1 }, { 3, 1 }, { 1, 3 } });
    auto& test = run.test();
    EXPECT_FLOAT_EQ(test.area, 2);
    EXPECT_EQ(run.datos().areaMinima, 0);
    EXPECT_EQ(run.text("TextoAreaMinima"), "Minimum\n-");
    EXPECT_EQ(run.datos().areaMaxima, 2);

    // Growing maxima: 4.5, then 8; then a smaller area of 3 becomes the minimum.
    run.moveTo({ { 1, 1 }, { 4, 1 }, { 1, 4 } });
    run.frames(9);
    run.moveTo({ { 1, 1 }, { 5, 1 }, { 1, 5 } });
    EXPECT_EQ(run.datos().areaMaxima, 8);
    EXPECT_EQ(run.datos().areaMinima, 4.5f);
    // The two postures' moves were delivered ten frames apart, on their ticks.
    EXPECT_NEAR(run.datos().tiempoFyE, 10 * run.dt, 1e-5) << "from the latest new minimum";
    run.moveTo({ { 1, 1 }, { 3, 1 }, { 1, 4 } });
    EXPECT_EQ(run.datos().areaMinima, 3);
    EXPECT_EQ(run.datos().areaMaxima, 8);
    EXPECT_EQ(run.datos().repetitions, (std::array<int, 5> { 1, 0, 0, 0, 0 }))
        << "one run, one repetition, however often the maximum grows";

    // Three points on one line span nothing.
    run.moveTo({ { 1, 1 }, { 3, 3 }, { 5, 5 } });
    EXPECT_EQ(test.area, 0);
    EXPECT_EQ(run.datos().areaMinima, 3);
}

TEST(CalculoArea, TwoFingersDrawNothingAndSixCountAsFive)
{
    AreaRun run;
    run.place({ { 2, 2 }, { 6, 2 } });
    auto& test = run.test();
    EXPECT_TRUE(run.shown("botones[0]"));
    EXPECT_FALSE(run.lineShown(0));
    EXPECT_FALSE(run.lineShown(1));
    EXPECT_FALSE(test.botones[0].collider->enabled()) << "no line, no edge to cross";
    EXPECT_EQ(run.datos().areaMaxima, 0);
    run.lift(0);
    run.lift(1);

    std::vector<Vec2> six = pentagon;
    six.push_back({ 4, 4 });
    run.place(six);
    EXPECT_EQ(test.tapCount, 5);
    EXPECT_EQ(test.dedosActivados.size(), 5u);
    EXPECT_FLOAT_EQ(test.area, 21) << "the sixth fingertip is left out";
}

TEST(CalculoArea, SegmentsMeetingAtAMarkerAreNoCrossing)
{
    AreaRun run;
    run.place({ { 2, 2 }, { 6, 2 }, { 4, 6 } });
    run.frames(30);
    EXPECT_FALSE(run.test().cruce);
    EXPECT_TRUE(run.engine().contacts().current().empty())
        << "the boxes of neighbouring segments overlap at their marker and count for nothing";
}

TEST(CalculoArea, ACrossingShufflesTheOrderUntilTheTouchCountChanges)
{
    AreaRun run;
    auto& test = run.test();
    // Always the last index: the order (0, 1, 2, 3) becomes (3, 0, 1, 2).
    test.setRandomSource([](int, int hi) { return hi - 1; });
    // The nearest-neighbour tour of these four, 0, 3, 1, 2, crosses itself.
    std::vector<Vec2> const pixels { { 650, 650 }, { 400, 550 }, { 250, 600 }, { 500, 700 } };
    for (size_t i = 0; i < pixels.size(); ++i)
        run.down(static_cast<int>(i), pixels[i]);
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 0, 3, 1, 2 }));
    EXPECT_TRUE(test.cruce) << "the crossing is found after the frame step";
    run.frames(1);
    EXPECT_EQ(test.dedosActivados, (std::vector<int> { 3, 0, 1, 2 }));
    EXPECT_EQ(test.orden, (std::vector<int> { 3, 0, 1, 2 }));
    EXPECT_FALSE(test.cruce) << "the new tour crosses nothing";
    run.frames(20);
    EXPECT_EQ(test.dedosActivados, (std::vector<int> { 3, 0, 1, 2 })) << "the shuffle stays";

    run.lift(1);
    EXPECT_EQ(test.dedosActivados, (std::vector<int> { 0, 1, 2 })) << "a new count starts in touch order";
}

// Fingertips of a flexed hand, the middle finger down first: its tour, middle, index,
// ring, little, thumb, crosses itself, and its shoelace sum, 3.1 cm², is no area of the
// hand. The outline, thumb, little, ring, middle, index, spans 4.12 cm² (worked out by
// hand: (-10 + 11 + 9.2 + 2.8 - 4.76) / 2).
TEST(CalculoArea, ATourThatCrossesItselfIsNotMeasured)
{
    AreaRun run;
    auto& test = run.test();
    test.setRandomSource([](int, int hi) { return hi - 1; });
    run.place({ { 8, 6 }, { 7, 5.6f }, { 5.6f, 3.8f }, { 9, 5.6f }, { 10, 5 } });
    EXPECT_EQ(test.orden, (std::vector<int> { 0, 1, 3, 4, 2 }));
    EXPECT_EQ(run.datos().areaMaxima, 0) << "the crossing tour gives no value";
    EXPECT_EQ(run.datos().areaMinima, 0);
    EXPECT_EQ(run.datos().repetitions[0], 0);
    run.frames(5);
    EXPECT_EQ(test.orden, (std::vector<int> { 4, 3, 0, 1, 2 }));
    EXPECT_NEAR(test.areaMinima, 4.12f, 1e-4);
    EXPECT_EQ(run.datos().areaMinima, 4.1f);
    EXPECT_EQ(run.datos().areaMaxima, 4.1f);
    EXPECT_EQ(run.datos().repetitions[0], 1);
}

// Shuffled once, the tour 0, 1, 3, 2 becomes 3, 2, 0, 1: the same cycle, crossing along
// the same two boxes, so no new contact begins; it is shuffled again all the same, and
// 2, 3, 0, 1 is the outline: 90.36 cm² from the vertices rounded to (12.4, 10.7),
// (12.2, 20.3), (27.7, 8.9) and (25.7, 6.9) cm, where the crossing tours give 46.36.
TEST(CalculoArea, ATourCrossingAlongTheSameBoxesIsShuffledAgain)
{
    AreaRun run;
    auto& test = run.test();
    test.setRandomSource([](int, int hi) { return hi - 1; });
    std::vector<Vec2> const pixels { { 490, 420 }, { 480, 800 }, { 1090, 350 }, { 1010, 270 } };
    for (size_t i = 0; i < pixels.size(); ++i)
        run.down(static_cast<int>(i), pixels[i]);
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 0, 1, 3, 2 }));
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 3, 2, 0, 1 }));
    EXPECT_EQ(run.datos().areaMaxima, 0);
    run.frames(10);
    EXPECT_EQ(test.orden, (std::vector<int> { 2, 3, 0, 1 }));
    EXPECT_NEAR(test.areaMaxima, 90.36f, 1e-3);
    EXPECT_EQ(run.datos().areaMaxima, 90.4f);
    EXPECT_EQ(run.datos().areaMinima, 90.4f);
}

TEST(CalculoArea, AShuffleThatStillCrossesIsShuffledAgain)
{
    AreaRun run;
    auto& test = run.test();
    test.setRandomSource([](int, int hi) { return hi - 1; });
    // The tour 0, 3, 1, 4, 2 crosses; shuffled once it becomes 4, 2, 1, 0, 3, whose edges
    // from markers 2 and 3 cross again, now along other segments; shuffled twice it is
    // 3, 0, 1, 4, 2, which crosses nothing.
    std::vector<Vec2> const pixels { { 700, 450 }, { 450, 300 }, { 300, 600 }, { 750, 600 }, { 300, 500 } };
    for (size_t i = 0; i < pixels.size(); ++i)
        run.down(static_cast<int>(i), pixels[i]);
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 0, 3, 1, 4, 2 }));
    EXPECT_TRUE(test.cruce);
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 4, 2, 1, 0, 3 }));
    EXPECT_TRUE(test.cruce) << "the same two boxes, laid along new edges, cross anew";
    run.frames(1);
    EXPECT_EQ(test.orden, (std::vector<int> { 3, 0, 1, 4, 2 }));
    EXPECT_FALSE(test.cruce);
    run.frames(10);
    EXPECT_EQ(test.orden, (std::vector<int> { 3, 0, 1, 4, 2 }));
}

TEST(CalculoArea, ACrossingShufflesBySeededDrawsThatRepeat)
{
    auto crossedOrder = [](std::uint32_t seed) {
        AreaRun run;
        run.test().seedRandom(seed);
        std::vector<Vec2> const pixels { { 650, 650 }, { 400, 550 }, { 250, 600 }, { 500, 700 } };
        for (size_t i = 0; i < pixels.size(); ++i)
            run.down(static_cast<int>(i), pixels[i]);
        run.frames(2);
        return run.test().dedosActivados;
    };
    auto first = crossedOrder(2024);
    EXPECT_EQ(first, crossedOrder(2024)) << "the same seed, the same shuffle";
    EXPECT_NE(first, (std::vector<int> { 0, 1, 2, 3 }));
}

TEST(CalculoArea, ASeededShuffleRepeatsAndDrawsFromTheWholeRange)
{
    auto shuffled = [](std::uint32_t seed) {
        AreaRun run;
        run.test().seedRandom(seed);
        run.test().dedosActivados = { 0, 1, 2, 3, 4 };
        run.test().Aleatorizacion();
        return run.test().dedosActivados;
    };
    auto once = shuffled(12);
    EXPECT_EQ(once, shuffled(12));
    auto sorted = once;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int> { 0, 1, 2, 3, 4 }));
    bool anyDiffers = false;
    for (std::uint32_t seed = 1; seed < 6; ++seed)
        anyDiffers = anyDiffers || shuffled(seed) != once;
    EXPECT_TRUE(anyDiffers);
}

TEST(CalculoArea, CollidersLieAlongTheirSegments)
{
    struct Case {
        Vec2 from;
        Vec2 to;
        float degrees;
    };
    Case const cases[] = {
        { { 0, 0 }, { 3, 3 }, 45 },
        { { 0, 3 }, { 3, 0 }, -45 }, // falls from left to right
        { { 3, 0 }, { 0, 3 }, -45 }, // the same segment the other way
        { { 3, 3 }, { 0, 0 }, 45 },
        { { 1, 0 }, { 1, 4 }, 90 },
        { { 1, 4 }, { 1, 0 }, 90 },
        { { 0, 1 }, { 4, 1 }, 0 },
    };
    AreaRun run;
    auto& test = run.test();
    for (auto const& c : cases) {
        test.addColliderToLine(0, c.from, c.to);
        auto* box = test.botones[0].collider;
        EXPECT_NEAR(box->rotation(), c.degrees, 1e-3);
        EXPECT_NEAR(box->size().x, Platform::distance(c.from, c.to), 1e-5);
        EXPECT_EQ(box->size().y, CalculoArea::lineWidth);
        EXPECT_EQ(box->center(), (c.from + c.to) * 0.5f);
    }
}

TEST(CalculoArea, WithoutADensityNothingIsMeasuredAndEscapeWorksThroughout)
{
    {
        AreaRun run(0);
        EXPECT_TRUE(run.shown("avisoDensidad"));
        run.place(pentagon);
        run.frames(5);
        EXPECT_EQ(run.datos().areaMaxima, 0);
        EXPECT_EQ(run.datos().areaMinima, 0);
        EXPECT_EQ(run.datos().tiempoFyE, 0);
        EXPECT_EQ(run.datos().repetitions[0], 0);
        EXPECT_TRUE(std::isfinite(run.test().areaMaxima));
    }

    AreaRun measured;
    measured.key(Key::Escape);
    measured.frames(1);
    EXPECT_TRUE(measured.shown("VentanaPAusa"));
    measured.place(pentagon);
    EXPECT_EQ(measured.datos().areaMaxima, 21) << "measured under the pause window";
    measured.key(Key::Escape);
    measured.frames(1);
    EXPECT_FALSE(measured.shown("VentanaPAusa"));
}

TEST(CalculoArea, ARunComparesOnlyThePolygonsOfThePostureItStartedWith)
{
    AreaRun run;
    run.place(scaledPentagon(2)); // frame 1, open: 4 x 21 = 84 cm2
    run.moveTo(scaledPentagon(1)); // frame 2, closed: 21 cm2, the minimum
    // The thumb lifts (frame 3 still sees it lifting) and is off for frames 4 to 13:
    // four fingertips span 15 cm2, the quadrilateral (6,2) (7,5) (4,7) (1,5), which is
    // no posture of this run.
    run.up(0);
    run.frames(11);
    EXPECT_EQ(run.test().tapCount, 4);
    run.down(0, pentagon[0] * pixelsPerCm); // frame 14: back, 21 cm2
    run.frames(1);
    run.moveTo(scaledPentagon(3)); // frame 15, wider: 9 x 21 = 189 cm2
    auto& datos = run.datos();
    EXPECT_EQ(datos.areaMinima, 21.0f);
    EXPECT_EQ(datos.areaMaxima, 189.0f);
    // From the minimum's moves, delivered on the tick of frame 2, to the maximum's on that
    // of frame 15: 13 frames of 1/60 s.
    EXPECT_NEAR(datos.tiempoFyE, 13 / 60.0, 1e-5);
}
