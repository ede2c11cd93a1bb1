#pragma once

#include <algorithm>
#include <cmath>

namespace Platform {

struct Vec2 {
    float x { 0 };
    float y { 0 };

    Vec2 operator+(Vec2 o) const { return { x + o.x, y + o.y }; }
    Vec2 operator-(Vec2 o) const { return { x - o.x, y - o.y }; }
    Vec2 operator*(float s) const { return { x * s, y * s }; }
    Vec2 operator*(Vec2 o) const { return { x * o.x, y * o.y }; }
    bool operator==(Vec2 const&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

inline float distance(Vec2 a, Vec2 b)
{
    return (a - b).length();
}

struct Color {
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    bool operator==(Color const&) const = default;
    Color withAlpha(float alpha) const { return { r, g, b, alpha }; }
    // This colour painted over `base`, as one opaque colour: a tint that looks the same
    // over that base but hides whatever lies beneath it.
    Color over(Color const& base) const
    {
        return { base.r + (r - base.r) * a, base.g + (g - base.g) * a, base.b + (b - base.b) * a, 1 };
    }
    static Color rgb(int r, int g, int b, int a = 255)
    {
        return { r / 255.f, g / 255.f, b / 255.f, a / 255.f };
    }
};

// An axis-aligned rectangle with y growing upwards, as every position in the engine.
struct Box {
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };

    Vec2 center() const { return { x + width / 2, y + height / 2 }; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool overlaps(Box const& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(Box const&) const = default;
};

// The smallest box that holds both.
inline Box unite(Box const& a, Box const& b)
{
    float right = std::max(a.x + a.width, b.x + b.width);
    float top = std::max(a.y + a.height, b.y + b.height);
    float x = std::min(a.x, b.x);
    float y = std::min(a.y, b.y);
    return { x, y, right - x, top - y };
}

// Where an object sits inside its parent, in canvas units: the anchors pick a span of
// the parent (0 to 1 on each axis), `size` is added to that span, and `position` moves
// the pivot away from its anchored place.
struct Rect {
    Vec2 anchorMin { 0, 0 };
    Vec2 anchorMax { 1, 1 };
    Vec2 position { 0, 0 };
    Vec2 size { 0, 0 };
    Vec2 pivot { 0.5f, 0.5f };

    bool operator==(Rect const&) const = default;

    // Fills the parent, less `margin` on every side.
    static Rect fill(float margin = 0)
    {
        return { { 0, 0 }, { 1, 1 }, { 0, 0 }, { -2 * margin, -2 * margin }, { 0.5f, 0.5f } };
    }
    // A fixed size whose centre lies at (x, y) from the parent's lower-left corner.
    static Rect centered(float x, float y, float w, float h)
    {
        return { { 0, 0 }, { 0, 0 }, { x, y }, { w, h }, { 0.5f, 0.5f } };
    }
    // A fixed size whose centre lies at (dx, dy) from the parent's anchor point (ax, ay).
    static Rect anchored(float ax, float ay, float dx, float dy, float w, float h)
    {
        return { { ax, ay }, { ax, ay }, { dx, dy }, { w, h }, { 0.5f, 0.5f } };
    }

    Box resolve(Box const& parent) const
    {
        Vec2 aMin { parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height };
        Vec2 aMax { parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height };
        Vec2 span = aMax - aMin;
        Vec2 sz = span + size;
        Vec2 pivotAt = aMin + span * pivot + position;
        return { pivotAt.x - sz.x * pivot.x, pivotAt.y - sz.y * pivot.y, sz.x, sz.y };
    }
};

} // namespace Platform
