#include "exercises/tapping/Toques.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

using namespace Platform;

Toques::Toques()
{
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("DesactivarBoton", [this] { DesactivarBoton(); });
    bind("CountRep", [this] { CountRep(); });
}

void Toques::start()
{
    computeCanvasFactors();
    CambiarTextos();
}

void Toques::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    fillTexts(estado ? estado->sTapping : std::string {});
    // The reaction time has no value until the first tap.
    if (primerToque) {
        m_reactionText = primerToque->text();
        primerToque->setText(emptyValueLabel(m_reactionText));
    }
}

void Toques::update(float)
{
    if (tiempo > 0 && cuentaAtras)
        cuentaAtras->setActive(true);
    bool const zero = countDown(tiempo);
    if (tiempo > 1.0f && contadorText)
        contadorText->setText(countdownText(tiempo));
    if (tiempo < 0.5f) {
        if (contadorText)
            contadorText->setText("Go");
        if (instruccionesIniciales)
            instruccionesIniciales->setActive(false);
    }
    if (!zero)
        return;
    startTouchLog(countdownZero());

    if (cuentaAtras)
        cuentaAtras->setActive(false);
    if (contadorText)
        contadorText->object().setActive(false);

    // The ten seconds run from the countdown's zero; a tap counts by the moment its
    // finger landed, so one delivered in the frame after the end still counts when it
    // landed in time.
    double const end = countdownZero() + tiempoTest;
    if (!fin) {
        // One finger that has just landed is a tap; two or more at once are not, and a
        // finger that stays down taps only once. One that landed before the zero is no
        // reaction and no tap.
        auto const touches = patientTouches();
        if (touches.size() == 1 && touches.front().phase == TouchPhase::Began) {
            double const landed = touches.front().time;
            if (landed >= countdownZero() && landed <= end)
                recordTap(touches.front().position, landed);
        }
        tiempoHastaPrimerToque = static_cast<float>(now() - (taps.empty() ? countdownZero() : m_lastTap));
    }
    if (now() >= end) {
        endTest();
        return;
    }
    if (tiempoRestante && !tiempoRestante->activeSelf())
        tiempoRestante->setActive(true);
}

void Toques::recordTap(Vec2 screenPixels, double landed)
{
    // Reaction time and intervals are differences of the events' own times.
    float const since = static_cast<float>(landed - (taps.empty() ? countdownZero() : m_lastTap));
    if (taps.empty()) {
        if (auto* datos = collector())
            datos->tiempoReaccion = since;
        if (primerToque)
            primerToque->setText(valueLabel(m_reactionText, since, 2));
    }
    taps.push_back(since);
    m_lastTap = landed;

    if (botonesToques) {
        botonesToques->setActive(true);
        placeOnCanvas(*botonesToques, screenPixels);
        invoke("DesactivarBoton", 0.1);
    }
}

void Toques::endTest()
{
    if (!fin) {
        stopTouchLog(countdownZero() + tiempoTest);
        for (auto* button : { botonRepetir, botonSiguiente, botonHome, panelResultados }) {
            if (button)
                button->setActive(true);
        }
        for (auto* hidden : { instruccionesIniciales, botonesToques, tiempoRestante }) {
            if (hidden)
                hidden->setActive(false);
        }
        if (puntuacion)
            puntuacion->setText(valueLabel(puntuacion->text(), static_cast<int>(taps.size())));
        if (auto* datos = collector()) {
            datos->numToques = static_cast<int>(taps.size());
            for (float tap : taps)
                datos->tiempoToques.push_back(tap);
        }
        fin = true;
    }
    if (input().keyDown(Key::Escape))
        togglePause();
}

void Toques::DesactivarBoton()
{
    if (botonesToques)
        botonesToques->setActive(false);
}

void Toques::CountRep()
{
    // The next button stays on screen for the navigation delay; a second press in that
    // time is the same run and must not store a count of two.
    if (m_repeticionContada)
        return;
    m_repeticionContada = true;
    addRepetition(0);
}

// Fields of the entry "Tapping": 0 the exercise's title (the instruction scene's), 1 to
// 12 the labels of tTextos in order, then the instruction text and the instruction
// scene's start caption.
void Toques::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    auto& toques = root.addChild("Toques").add<Toques>();
    auto& canvas = ExerciseUi::canvas(root, toques);

    auto& header = ExerciseUi::header(canvas, 100);
    ExerciseUi::text(header, toques, 0,
        { { 0, 0 }, { 0.7f, 1 }, { Theme::margin, 0 }, { -Theme::margin, 0 }, { 0, 0.5f } },
        Theme::textHeading, Theme::onPrimary(), Label::Align::Left)
        .setBold(true);
    toques.tiempoRestante = &ExerciseUi::remainingTime(header, toques.tiempoTest);

    // The whole canvas takes taps; the card only shows where to tap.
    auto& area = Ui::panel(canvas, "zonaToques",
        { { 0, 0 }, { 1, 1 }, { 0, -50 }, { -64, -164 }, { 0.5f, 0.5f } }, Theme::surface(), 28);
    // Drawn afresh each frame: a plain card costs less to fill than a picture of it the
    // size of the screen costs to copy, and the scene's first frame paints no such picture.
    area.get<Panel>()->setBorder(Theme::border(), 3);
    auto& instructions = Ui::panel(area, "instruccionesIniciales",
        Rect::anchored(0.5f, 0.8f, 0, 0, 1180, 190), Theme::primarySoft(), 24);
    ExerciseUi::text(instructions, toques, 1, Rect::fill(28), Theme::textLarge, Theme::text());
    toques.instruccionesIniciales = &instructions;

    auto& marker = Ui::panel(canvas, "botonesToques", Rect::anchored(0.5f, 0.5f, 0, 0, 150, 150),
        Theme::primary().withAlpha(0.35f), 75);
    marker.get<Panel>()->setBorder(Theme::primary(), 6);
    marker.setActive(false);
    toques.botonesToques = &marker;

    ExerciseUi::countdown(canvas, toques, { 0.5f, 0.42f });

    auto& card = ExerciseUi::modalCard(canvas, "panelResultados", { 1000, 600 });
    toques.panelResultados = card.parent();
    ExerciseUi::text(
        card, toques, 2, Rect::anchored(0.5f, 1, 0, -75, 760, 70), Theme::textHeading, Theme::text())
        .setBold(true);
    toques.puntuacion = &ExerciseUi::valueTile(
        card, toques, 3, "puntuacion", Rect::anchored(0.5f, 0.5f, -235, 20, 440, 230));
    toques.primerToque = &ExerciseUi::valueTile(
        card, toques, 4, "primerToque", Rect::anchored(0.5f, 0.5f, 235, 20, 440, 230));

    auto endButton = [&](std::string const& name, int index, float x, Button::Style style) -> Object& {
        auto& b = ExerciseUi::button(
            card, toques, name, index, Rect::anchored(0.5f, 0, x, 90, 250, Theme::buttonHeight), style);
        b.setActive(false);
        return b;
    };
    toques.botonHome = &endButton("botonHome", 7, -280, Button::Style::Quiet);
    nav.bindButton(*toques.botonHome, "Home");
    toques.botonRepetir = &endButton("botonRepetir", 6, 0, Button::Style::Secondary);
    nav.bindButton(*toques.botonRepetir, "RepetirEjercicio");
    // Moving on is what counts the run as a repetition, before the hub reads it.
    toques.botonSiguiente = &endButton("botonSiguiente", 5, 280, Button::Style::Primary);
    toques.botonSiguiente->get<Button>()->onPress("CountRep", [&toques] { toques.CountRep(); });
    nav.bindButton(*toques.botonSiguiente, "SiguienteEjercicio");

    ExerciseUi::pauseWindow(canvas, toques, nav, 8, false);
}
