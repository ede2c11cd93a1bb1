#include "platform/engine/BoxCollider.h"

#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// The interval that the corners cover along an axis.
std::pair<float, float> project(std::array<Vec2, 4> const& corners, Vec2 axis)
{
    float lo = corners[0].x * axis.x + corners[0].y * axis.y;
    float hi = lo;
    for (size_t i = 1; i < corners.size(); ++i) {
        float d = corners[i].x * axis.x + corners[i].y * axis.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return { lo, hi };
}

} // namespace

void BoxCollider::awake()
{
    engine().contacts().add(weak<BoxCollider>());
}

bool BoxCollider::takesPart() const
{
    return isAttached() && isActiveAndEnabled() && !object().pendingDestroy();
}

std::array<Vec2, 4> BoxCollider::corners() const
{
    float radians = m_rotation * std::numbers::pi_v<float> / 180.f;
    Vec2 along { std::cos(radians), std::sin(radians) };
    Vec2 across { -along.y, along.x };
    Vec2 a = along * (m_size.x * 0.5f);
    Vec2 b = across * (m_size.y * 0.5f);
    return { m_center - a - b, m_center + a - b, m_center + a + b, m_center - a + b };
}

bool BoxCollider::overlaps(BoxCollider const& other) const
{
    // Two convex boxes are apart exactly when some edge direction of either separates
    // them; boxes that only touch along an edge do not overlap.
    auto mine = corners();
    auto theirs = other.corners();
    for (auto const* box : { &mine, &theirs }) {
        for (int i = 0; i < 2; ++i) {
            Vec2 edge = (*box)[i + 1] - (*box)[i];
            Vec2 axis { -edge.y, edge.x };
            if (axis.x == 0 && axis.y == 0)
                continue;
            auto [aLo, aHi] = project(mine, axis);
            auto [bLo, bHi] = project(theirs, axis);
            if (aHi <= bLo || bHi <= aLo)
                return false;
        }
    }
    return true;
}

} // namespace Platform
