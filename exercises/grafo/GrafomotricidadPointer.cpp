// The drawing pointer: the finger or pen that draws, the clinician's press on Finish and on
// the pause control, and the strokes it ends.
#include "core/EstadoJuego.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "exercises/grafo/Grid.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "flow/Music.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Platform;

Grafomotricidad::Pointer Grafomotricidad::pointer()
{
    // The first call in a frame settles the pointer and later calls get the same answer; without
    // this, a second call after a lift would already take another finger and hide the lift.
    if (m_pointerFrame == engine().frameCount())
        return m_pointer;
    m_pointerFrame = engine().frameCount();
    auto const& touches = input().touches();
    auto const& roles = engine().touchRoles();
    auto lifting
        = [](Touch const& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
    auto followed = std::find_if(
        touches.begin(), touches.end(), [this](Touch const& t) { return t.fingerId == m_dedo; });
    if (followed != touches.end()) {
        // wentDown was already reported in the frame that took this finger. When it lifts, held is
        // false at its last position, and freeing the id lets a finger still down be taken next
        // frame as a new press.
        m_pointer = { !lifting(*followed), false, followed->position, roles.isClinician(m_dedo) };
        if (lifting(*followed))
            m_dedo = -1;
        return m_pointer;
    }
    m_dedo = -1;
    auto next = std::find_if(touches.begin(), touches.end(), [&](Touch const& t) { return !lifting(t); });
    if (next != touches.end()) {
        m_dedo = next->fingerId;
        m_pointer = { true, true, next->position, roles.isClinician(m_dedo) };
    } else if (!touches.empty()) {
        // While touches are listed but all are lifting, the mouse is not read.
        m_pointer = { false, false, touches.front().position };
    } else {
        auto const& in = input();
        m_pointer = { in.mouseButton(), in.mouseButtonDown(), in.mousePosition() };
    }
    return m_pointer;
}

bool Grafomotricidad::clinicianPressedFinish() const
{
    // The clinician's press on Finish works beside a finger that rests on the page, as
    // a control's press does in every measuring scene.
    auto const& roles = engine().touchRoles();
    auto const& touches = input().touches();
    // Looks at the whole touch list, not just the followed finger, and only at the Began phase, so
    // a finger that slides onto Finish does not count.
    return std::any_of(touches.begin(), touches.end(), [&](Touch const& t) {
        return t.phase == TouchPhase::Began && roles.isClinician(t.fingerId)
            && finishRegion.contains(toCanvasUnits(t.position));
    });
}

// Recorded points stay in valores; only the stroke state is closed.
void Grafomotricidad::endStroke()
{
    m_trazando = false;
    manoLevantada = true;
}

// On a 1600 x 1200 screen, (1400, 80) becomes (700, 40), which is inside finishRegion.
Vec2 Grafomotricidad::toCanvasUnits(Vec2 screenPixels) const
{
    return { screenPixels.x * canvasUnits.x / static_cast<float>(engine().screenWidth()),
        screenPixels.y * canvasUnits.y / static_cast<float>(engine().screenHeight()) };
}

// The control's box is compared in the engine's canvas coordinates, so the point goes through
// screenToCanvas, not toCanvasUnits; a missing or hidden control gives false.
bool Grafomotricidad::onPauseControl(Vec2 screenPixels) const
{
    auto* control = engine().find("bPause");
    return control && control->activeInHierarchy()
        && control->box().contains(engine().screenToCanvas(screenPixels));
}
