#pragma once

#include "platform/engine/Component.h"

#include <functional>

namespace Platform {
class Object;
}

// The on-screen way to a measuring scene's pause window, for a tablet without keys: the
// square button "bPause" at the right end of the scene's header, out of the hand's reach
// and over no measuring area. It is never smaller on the glass than minimumMillimetres by
// the stored density. A touch that begins on it is the clinician's, never a measuring
// point; the press acts when the finger lifts.
class PauseControl : public Platform::Component {
public:
    static constexpr float side = 88;
    static constexpr float minimumMillimetres = 9.5f;
    // The room the control takes at the right end of a header, for what stands left of it.
    static constexpr float room = side + 24;

    // Adds "bPause" to the right end of the header; a press runs `open`.
    static Platform::Object& addTo(Platform::Object& header, std::function<void()> open);
    // The side in canvas units that is minimumMillimetres on a screen of that density in
    // framebuffer pixels per inch, never below `side`.
    static float sideFor(float framebufferPixelsPerInch, float canvasScale);

    // Grows the control to its least size on this screen.
    void start() override;
};
