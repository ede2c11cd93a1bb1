/*
 * Runs the finger tapping test as phases held in two flags: neither is set while the hand is
 * placed, calibracion while fingers are named, and test while they tap. update drives the first
 * and last phase frame by frame, and the press handlers drive the middle one. followTouches leaves
 * the touch buttons where the fingers lay, dedosIdentificar sets dedoActual, and the third tap in
 * toques stores the pair in dedosActivados, where later steps look up a finger's button. After
 * ComenzarTest, dedosIdentificar starts a countdown, testStep sets the time window, toques counts
 * inside it and endFingerTest stores the result.
 */
#include "exercises/fingers/BotonesEnLosDedos.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "exercises/fingers/DedosComparer.h"
#include "exercises/fingers/ToquesCalibracion.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

#include <algorithm>

using namespace Platform;

// The handlers are registered by name. An argument arrives as an untyped pointer and is read as an
// int, so a caller must pass the address of an int.
BotonesEnLosDedos::BotonesEnLosDedos()
{
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("ComenzarTest", [this] { ComenzarTest(); });
    bind("Repetir", [this] { Repetir(); });
    bindWithArgument(
        "dedosIdentificar", [this](void const* b) { dedosIdentificar(*static_cast<int const*>(b)); });
    bindWithArgument("toques", [this](void const* a) { toques(*static_cast<int const*>(a)); });
}

void BotonesEnLosDedos::start()
{
    show(instrucciones[0], true);
    computeCanvasFactors();
    CambiarTextos();
}

void BotonesEnLosDedos::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    // Without a game state the entry is an empty string. A part that the entry lacks reads as
    // empty text through field, so a short entry blanks captions instead of reading past the end.
    auto fields = Text::split(estado ? estado->sMovAnal : std::string {}, ';');
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string {}; };
    // Labels 0 to 3 take parts 1 to 4 and the finger names follow, so from label 10 on
    // each label takes the part of its own number; labels 4 to 9 stay as they are.
    for (size_t i = 0; i < tTextos.size(); ++i) {
        if (!tTextos[i] || (i >= 4 && i < 10))
            continue;
        tTextos[i]->setText(field(i < 4 ? i + 1 : i));
    }
    // Parts 5 to 9 are the finger names. ToquesCalibracion copies its name from sDedos on the
    // third tap, so they must be filled in before calibration.
    for (int d = 0; d < fingers; ++d) {
        sDedos[d] = field(5 + d);
        if (botonesDedos[d])
            if (auto* caption = botonesDedos[d]->getInDirectChildren<Label>())
                caption->setText(sDedos[d]);
    }
    // Both next buttons take the last part, whatever the entry's length; back() on an empty list
    // would be undefined, hence the check.
    std::string const next = fields.empty() ? std::string {} : fields.back();
    for (auto* button : { botonSiguiente, botonSiguiente2 }) {
        if (button)
            if (auto* caption = button->getInDirectChildren<Label>())
                caption->setText(next);
    }
    if (fields.size() < tTextos.size() + 2)
        Log::line("BotonesEnLosDedos: the dictionary entry has " + std::to_string(fields.size())
            + " parts; the labels without a part stay empty");
}

void BotonesEnLosDedos::update(float dt)
{
    if (test)
        testStep(dt);
    else if (!calibracion)
        placing(dt);
    // In calibration the handlers do the work, and the Escape key is not honoured.
}

// Runs each frame until the countdown has passed zero. Lifting one finger of several does not
// start the countdown again; a frame without touches does, and it also frees every touch button.
void BotonesEnLosDedos::placing(float dt)
{
    if (input().keyDown(Key::Escape))
        togglePause();
    show(instrucciones[0], true);

    auto const touches = patientTouches();
    if (touches.empty()) {
        m_fingerOfButton.fill(-1);
        for (auto* button : botonesToques)
            show(button, false);
        tiempoAntesTest = countdownSeconds;
        if (contadorText)
            contadorText->setText(" ");
        show(cuentaAtras, false);
        return;
    }

    if (tiempoAntesTest > 0)
        show(cuentaAtras, true);
    tiempoAntesTest -= dt;
    followTouches(touches);
    placeCountdownClear(touches);
    if (contadorText)
        contadorText->setText(countdownText(tiempoAntesTest));

    // From here update no longer calls placing, so the touch buttons stay where followTouches last
    // put them even when the hand lifts. They stay locked until a finger is named.
    if (tiempoAntesTest < 0) {
        show(cuentaAtras, false);
        show(instrucciones[0], false);
        show(instrucciones[1], true);
        show(botonSiguiente, true);
        calibracion = true;
        for (auto* button : botonesToques)
            setButtonInteractable(button, false);
        for (auto* button : botonesDedos)
            setButtonInteractable(button, true);
    }
}

// Gathers the fingertips and the centres of the visible touch buttons as occupied points. The
// buttons matter in the test, where the countdown must not cover the button to be tapped even if
// no finger is down.
void BotonesEnLosDedos::placeCountdownClear(std::vector<Touch> const& touches)
{
    if (!cuentaAtras)
        return;
    std::vector<Vec2> ocupados;
    for (auto const& t : touches)
        ocupados.push_back(engine().screenToCanvas(t.position));
    for (auto* button : botonesToques) {
        if (button && button->activeInHierarchy())
            ocupados.push_back(button->box().center());
    }
    Box canvas = engine().canvasBox();
    // Distance from a place, given as fractions of the canvas, to the nearest occupied point. With
    // nothing occupied it is 1e9, so the countdown stays where it is.
    auto holgura = [&](Vec2 at) {
        Vec2 centro { canvas.width * at.x, canvas.height * at.y };
        float menor = 1e9f;
        for (auto const& p : ocupados)
            menor = std::min(menor, distance(p, centro));
        return menor;
    };
    // The circle's radius and a fingertip's circle beside it.
    constexpr float libre = 150 + 90;
    auto rect = cuentaAtras->rect();
    if (holgura(rect.anchorMin) >= libre)
        return;
    Vec2 const lugares[] = { { 0.5f, 0.55f }, { 0.2f, 0.55f }, { 0.8f, 0.55f }, { 0.5f, 0.3f },
        { 0.2f, 0.3f }, { 0.8f, 0.3f }, { 0.2f, 0.78f }, { 0.8f, 0.78f } };
    // The present place competes too, and only a strictly larger distance replaces it. With 100
    // here and 260, 310 and 310 elsewhere, the first place at 310 wins. If none reaches 240, the
    // farthest is still taken.
    Vec2 mejor = rect.anchorMin;
    float mayor = holgura(mejor);
    for (auto const& lugar : lugares) {
        if (float h = holgura(lugar); h > mayor) {
            mayor = h;
            mejor = lugar;
        }
    }
    rect.anchorMin = rect.anchorMax = mejor;
    cuentaAtras->setRect(rect);
}

// Works in the order lift, land, place, so that a button freed in this frame can go to a finger
// landing in the same frame. With fingers 7, 8 and 9 on buttons 0, 1 and 2, lifting 8 frees button
// 1, and the next finger to land takes it.
void BotonesEnLosDedos::followTouches(std::vector<Touch> const& touches)
{
    auto down = [&](int finger) -> Touch const* {
        for (auto const& t : touches) {
            // A touch in its Ended or Canceled phase counts as lifted although it is in the list.
            if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                return &t;
        }
        return nullptr;
    };
    // A finger that lifts takes its button away; the fingers that stay keep theirs.
    for (int b = 0; b < touchButtons; ++b) {
        if (m_fingerOfButton[b] >= 0 && !down(m_fingerOfButton[b])) {
            m_fingerOfButton[b] = -1;
            show(botonesToques[b], false);
        }
    }
    // A finger that lands takes the first free button. There are ten: an eleventh
    // finger has none and is left out.
    for (auto const& t : touches) {
        if (!down(t.fingerId)
            || std::find(m_fingerOfButton.begin(), m_fingerOfButton.end(), t.fingerId)
                != m_fingerOfButton.end())
            continue;
        auto free = std::find(m_fingerOfButton.begin(), m_fingerOfButton.end(), -1);
        if (free == m_fingerOfButton.end()) {
            // This branch is reached on every frame that an extra finger stays down, so the flag
            // keeps the log to one line.
            if (!m_reportedTooManyTouches) {
                m_reportedTooManyTouches = true;
                Log::line("BotonesEnLosDedos: " + std::to_string(touches.size())
                    + " touches at once; only the first ten get a touch button");
            }
            continue;
        }
        *free = t.fingerId;
    }
    for (int b = 0; b < touchButtons; ++b) {
        auto const* t = m_fingerOfButton[b] >= 0 ? down(m_fingerOfButton[b]) : nullptr;
        if (!t || !botonesToques[b])
            continue;
        show(botonesToques[b], true);
        placeOnCanvas(*botonesToques[b], t->position);
    }
}

// Means two things by phase: in calibration it chooses the finger that the next three taps bind,
// and in the test it starts that finger's countdown. While the hand is being placed it does
// nothing.
void BotonesEnLosDedos::dedosIdentificar(int b)
{
    MV_ASSERT(b >= 0 && b < fingers, "BotonesEnLosDedos::dedosIdentificar: pass a finger from 0 to 4");
    if (!calibracion && !test)
        return;
    dedoActual = b;

    if (calibracion) {
        if (botonesDedosActv[b] == 1) {
            // Naming a finger again frees its touch button for any finger; the finger
            // itself keeps its place in the test.
            show(checkDedos[b], false);
            auto it = std::find_if(
                dedosActivados.begin(), dedosActivados.end(), [b](Dedo const& d) { return d.queDedo == b; });
            if (it != dedosActivados.end()) {
                // The touch button's number is read through the iterator, so the erase has to come
                // last; it makes the iterator invalid.
                botonesToquesActv[it->queToque] = 0;
                if (auto* calibration = calibrationOf(it->queToque))
                    calibration->LimpiarToques();
                dedosActivados.erase(it);
            }
        }
        for (int i = 0; i < fingers; ++i)
            setButtonInteractable(botonesDedos[i], i != b);
        // Only touch buttons without a finger open up, so a new finger cannot be bound to a button
        // already taken.
        for (int t = 0; t < touchButtons; ++t) {
            if (botonesToquesActv[t] == 0)
                setButtonInteractable(botonesToques[t], true);
        }
        return;
    }

    show(instrucciones[2], false);
    show(instrucciones[1], false);
    show(botonSiguiente2, false);
    show(panelResultados, false);
    show(cuentaAtras, true);
    // Fingers that were not calibrated were hidden by ComenzarTest and are passed over. The other
    // calibrated ones are hidden until endFingerTest, so no second finger can be chosen during a
    // run.
    for (int i = 0; i < fingers; ++i) {
        if (botonesDedosActv[i] != 1)
            continue;
        if (i == b) {
            show(checkDedos[i], false);
            setButtonInteractable(botonesDedos[i], false);
        } else {
            show(botonesDedos[i], false);
        }
    }
    for (auto const& dedo : dedosActivados) {
        bool const tested = dedo.queDedo == b;
        show(botonesToques[dedo.queToque], tested);
        if (auto* calibration = calibrationOf(dedo.queToque))
            calibration->ActivarTexto(tested);
    }
    // Control passes to testStep here: the flag makes it follow the countdown, and the window
    // opens at its end.
    tiempoAntesTest = countdownSeconds;
    cuentaAtrasComenzarTest = true;
    restartCountdown();
}

// Counts taps in two separate ways: towards binding a finger in calibration, and towards the score
// in the test. ToquesCalibracion keeps its own count for the caption; this one decides the
// binding.
void BotonesEnLosDedos::toques(int a)
{
    MV_ASSERT(a >= 0 && a < touchButtons, "BotonesEnLosDedos::toques: pass a touch button from 0 to 9");
    if (test) {
        // A tap counts when the event that completes it falls inside the ten seconds.
        double const at = engine().pressTimes().event;
        // Both ends count: with a window from 20 to 30, a tap at 19.99 is dropped and taps at 20
        // and 30 are counted. m_windowOpen also rejects taps timed against the window of an
        // earlier finger.
        if (m_windowOpen && at >= m_windowStart && at <= m_windowEnd)
            ++contadorToques;
        return;
    }
    if (!calibracion || dedoActual < 0)
        return;
    ++numToques[a];
    if (numToques[a] < 3)
        return;
    // All counts go back to zero, not just this one, so that two stray taps on another button do
    // not leave the next finger needing a single tap.
    numToques.fill(0);
    dedosActivados.push_back({ dedoActual, a });
    botonesDedosActv[dedoActual] = 1;
    show(checkDedos[dedoActual], true);
    botonesToquesActv[a] = 1;
    show(botonSiguiente, true);
    // Every touch button locks until another finger is named. The bound button is left out of the
    // clearing, and LimpiarToquesAMedias leaves the names on buttons bound earlier.
    for (int t = 0; t < touchButtons; ++t) {
        setButtonInteractable(botonesToques[t], false);
        if (t != a)
            if (auto* calibration = calibrationOf(t))
                calibration->LimpiarToquesAMedias();
    }
    for (auto* button : botonesDedos)
        setButtonInteractable(button, true);
}

// Closes calibration and moves on to the test, leaving only calibrated fingers and bound touch
// buttons in view. Outside calibration it does nothing, so a repeated press cannot set up the test
// twice.
void BotonesEnLosDedos::ComenzarTest()
{
    if (!calibracion)
        return;
    for (int t = 0; t < touchButtons; ++t) {
        if (botonesToquesActv[t] == 1)
            continue;
        show(botonesToques[t], false);
        if (auto* calibration = calibrationOf(t))
            calibration->LimpiarToques();
    }
    for (int i = 0; i < fingers; ++i) {
        // A finger named last and then freed would keep its button locked from the
        // naming; every calibrated finger must be choosable for its test.
        if (botonesDedosActv[i] != 1)
            show(botonesDedos[i], false);
        else
            setButtonInteractable(botonesDedos[i], true);
        show(checkDedos[i], false);
    }
    calibracion = false;
    test = true;
    std::sort(dedosActivados.begin(), dedosActivados.end(), DedosComparer {});
    show(botonSiguiente, false);
    show(instrucciones[1], false);
    show(botonSiguiente2, true);
    show(instrucciones[2], true);
}

// Follows one finger's run: the countdown first, then the ten seconds. Escape is ignored during
// both, so a pause cannot cut into a timed run.
void BotonesEnLosDedos::testStep(float)
{
    if (input().keyDown(Key::Escape) && !cuentaAtrasComenzarTest && !cuantaAtrasToques)
        togglePause();

    if (cuentaAtrasComenzarTest) {
        placeCountdownClear(patientTouches());
        bool const zero = countDown(tiempoAntesTest);
        if (contadorText)
            contadorText->setText(countdownText(tiempoAntesTest));
        // The ten seconds are times: from the countdown's zero to ten seconds later. The
        // finger's button takes presses from the frame before the zero on, so that a tap
        // whose events lie just after the zero, delivered with the next frame, is not lost
        // to a button that was not yet pressable; a tap counts by its own events.
        m_windowStart = countdownZero();
        m_windowEnd = m_windowStart + 10;
        // Looks one frame ahead: with the zero at 20.00 and frames of 0.02, the window opens from
        // 19.98 on. Several frames may meet this condition, and openWindow ignores the repeated
        // calls.
        if (zero || now() + engine().deltaTime() >= countdownZero())
            openWindow();
        if (zero) {
            show(cuentaAtras, false);
            // Clearing this flag also freezes the window, as its start and end are set only while
            // the flag is on. Restarting the countdown below therefore cannot move the ten seconds
            // already running.
            cuentaAtrasComenzarTest = false;
            cuantaAtrasToques = true;
            tiempoAntesTest = countdownSeconds;
            restartCountdown();
        }
    }
    if (cuantaAtrasToques) {
        tiempoToques = static_cast<float>(m_windowEnd - now());
        if (now() >= m_windowEnd)
            endFingerTest();
    }
}

// Needs m_windowStart to be set first, since the touch log starts from it. Only the button bound
// to dedoActual is unlocked.
void BotonesEnLosDedos::openWindow()
{
    if (m_windowOpen)
        return;
    m_windowOpen = true;
    // The run's log runs from its first finger's ten seconds to the end of the scene.
    startTouchLog(m_windowStart);
    setClinicianTurn(false);
    for (auto const& dedo : dedosActivados) {
        if (dedo.queDedo == dedoActual)
            setButtonInteractable(botonesToques[dedo.queToque], true);
    }
}

// Locks the touch buttons, brings the calibrated fingers back and stores the count. The count is
// shown and saved before it is set to zero for the next finger.
void BotonesEnLosDedos::endFingerTest()
{
    for (auto* button : botonesToques)
        setButtonInteractable(button, false);
    for (int i = 0; i < fingers; ++i) {
        if (botonesDedosActv[i] != 1)
            continue;
        if (i == dedoActual) {
            setButtonInteractable(botonesDedos[i], true);
            show(checkDedos[i], true);
        } else {
            show(botonesDedos[i], true);
        }
    }
    show(panelResultados, true);
    // Each count beside the finger it was tested with, as the clinician reads it later.
    if (puntuacion) {
        std::string dedo;
        if (dedoActual >= 0 && dedoActual < fingers && botonesDedos[dedoActual])
            if (auto* caption = botonesDedos[dedoActual]->getInDirectChildren<Label>())
                dedo = caption->text() + " ";
        // Each result adds a line to the text already there, so testing a finger again keeps its
        // earlier line.
        puntuacion->setText(puntuacion->text() + "\n" + dedo + Numbers::formatInt(contadorToques));
    }
    cuantaAtrasToques = false;
    m_windowOpen = false;
    setClinicianTurn(true);
    tiempoToques = 10;
    if (auto* datos = collector(); datos && dedoActual >= 0) {
        // A finger that cannot move is a result too: every finished count is one.
        datos->toquesDedos[dedoActual] = contadorToques;
        // A repeated test replaces the finger's count but adds to its repetitions: 31 taps and
        // then 28 leave 28 stored and the repetitions raised by two.
        datos->repetitions[dedoActual] += 1;
    }
    show(instrucciones[2], true);
    show(botonSiguiente2, true);
    contadorToques = 0;
    // The bound buttons hidden for this run return with their finger names, ready for the next
    // choice.
    for (auto const& dedo : dedosActivados) {
        show(botonesToques[dedo.queToque], true);
        if (auto* calibration = calibrationOf(dedo.queToque))
            calibration->ActivarTexto(true);
    }
}

// Sets the count to zero and restarts the countdown for the finger still in dedoActual. The flag
// is read by testStep, so it acts only in the test phase.
void BotonesEnLosDedos::Repetir()
{
    contadorToques = 0;
    cuentaAtrasComenzarTest = true;
    restartCountdown();
    show(botonSiguiente, false);
    show(instrucciones[3], false);
}

void BotonesEnLosDedos::setButtonInteractable(Object* object, bool interactable)
{
    if (object)
        if (auto* button = object->get<Button>())
            button->setInteractable(interactable);
}

ToquesCalibracion* BotonesEnLosDedos::calibrationOf(int touchButton) const
{
    auto* object = botonesToques[touchButton];
    return object ? object->get<ToquesCalibracion>() : nullptr;
}

void BotonesEnLosDedos::show(Object* object, bool shown)
{
    if (object)
        object->setActive(shown);
}
