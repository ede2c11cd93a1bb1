#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Polyline;
}

// The ink: every stroke of the finger becomes one child object of this object with one
// line following the finger, so that the children count the strokes. Points are only
// appended, so a long stroke costs each frame what its newest point costs.
class GrafoDibujar : public Platform::Component {
public:
    void update(float dt) override;

    // The ink's look.
    Platform::Color mat2 { Platform::Color::rgb(237, 25, 109) };
    static constexpr float anchoTrazo = 0.1f;

    // The line of the stroke being drawn.
    Platform::Polyline* line { nullptr };

private:
    Platform::Routine dibujar();
};
