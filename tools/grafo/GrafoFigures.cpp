#include "tools/grafo/GrafoFigures.h"

#include <cassert>
#include <cmath>
#include <numbers>

using Platform::Vec2;

namespace {

// The figures are centred a little above the middle of the frame, clear of the finish
// control at the bottom, and about 680 pixels tall: large enough to trace with a finger.
constexpr float centreX = 810;
constexpr float centreY = 560;

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.f;
}

// Points of a circular arc from one angle to another (degrees, counter-clockwise
// positive), about one every two degrees.
void appendArc(GrafoFigures::Polyline& line, Vec2 centre, float radius, float fromDegrees, float toDegrees)
{
    int steps = std::max(2, static_cast<int>(std::abs(toDegrees - fromDegrees) / 2.f));
    for (int s = 0; s <= steps; ++s) {
        float a = radians(fromDegrees + (toDegrees - fromDegrees) * s / steps);
        Vec2 p { centre.x + radius * std::cos(a), centre.y + radius * std::sin(a) };
        if (line.empty() || distance(line.back(), p) > 0.01f)
            line.push_back(p);
    }
}

GrafoFigures::Polyline letterM()
{
    return { { 560, 220 }, { 560, 900 }, { centreX, 480 }, { 1060, 900 }, { 1060, 220 } };
}

// Two bowls that meet at the middle, open to the left.
GrafoFigures::Polyline digitThree()
{
    GrafoFigures::Polyline line;
    appendArc(line, { centreX, centreY + 170 }, 170, 150, -90);
    appendArc(line, { centreX, centreY - 170 }, 170, 90, -150);
    return line;
}

// The upper bowl opens to the right, the lower one to the left.
GrafoFigures::Polyline letterS()
{
    GrafoFigures::Polyline line;
    appendArc(line, { centreX, centreY + 170 }, 170, 20, 270);
    appendArc(line, { centreX, centreY - 170 }, 170, 90, -160);
    return line;
}

// Three turns outwards from the centre, r = b * theta, about 113 pixels (eleven cells)
// between turns so that neighbouring turns never share a cell.
GrafoFigures::Polyline spiral()
{
    float const turns = 3;
    float const outerRadius = 340;
    float const thetaEnd = turns * 2 * std::numbers::pi_v<float>;
    float const b = outerRadius / thetaEnd;
    GrafoFigures::Polyline line;
    int const steps = 720;
    for (int s = 0; s <= steps; ++s) {
        float theta = thetaEnd * s / steps;
        float r = b * theta;
        line.push_back({ centreX + r * std::cos(theta), centreY + r * std::sin(theta) });
    }
    return line;
}

} // namespace

std::string GrafoFigures::stem(int figure)
{
    assert(figure >= 0 && figure < count && "GrafoFigures::stem: pass a figure from 0 to 3");
    static char const* const stems[count] = { "M", "3", "S", "Spiral" };
    return stems[figure];
}

std::vector<GrafoFigures::Polyline> GrafoFigures::strokes(int figure)
{
    assert(figure >= 0 && figure < count && "GrafoFigures::strokes: pass a figure from 0 to 3");
    switch (figure) {
    case 0:
        return { letterM() };
    case 1:
        return { digitThree() };
    case 2:
        return { letterS() };
    default:
        return { spiral() };
    }
}
