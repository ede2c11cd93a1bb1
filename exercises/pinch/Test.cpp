#include "exercises/pinch/Test.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "exercises/pinch/ActivarTexto.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

#include <cmath>

using namespace Platform;

Test::Test()
{
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("CountRep", [this] { CountRep(); });
    bindWithArgument(
        "dedosIdentificar", [this](void const* b) { dedosIdentificar(*static_cast<int const*>(b)); });
}

void Test::start()
{
    computeCanvasFactors();
    CambiarTextos();
    requireDensity();
    // The clinician chooses fingers and moves on while the patient's hand measures.
    setClinicianTurn(true);
    startTouchLog(now());
}

void Test::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    auto texts = showValueTexts(
        estado ? estado->sPinza : std::string {}, result, tDistanciaMax, tDistanciaMin, " -");
    sMax = texts.max;
    sMin = texts.min;
}

void Test::update(float)
{
    if (input().keyDown(Key::Escape))
        togglePause();

    auto const touches = patientTouches();
    int const n = static_cast<int>(touches.size());

    // Every end of a two-finger contact counts: lifting after a good pinch, one finger
    // slipping off, a third finger joining.
    if (n != 2 && tapCountAnterior == 2 && dedoActual >= 0) {
        ++falsosPositivosPinza;
        if (auto* datos = collector())
            datos->falsosPositivosPinza[dedoActual] = falsosPositivosPinza;
    }

    if (n != 2 || dedoActual < 0 || !requireDensity()) {
        hideMarkers();
    } else {
        if (firstTime) {
            clearValues();
            firstTime = false;
        }
        measure(touches[0].position, touches[1].position);
    }
    tapCountAnterior = n;
}

void Test::measure(Vec2 first, Vec2 second)
{
    for (auto [marker, at] : { std::pair { boton1, first }, std::pair { boton2, second } }) {
        if (marker) {
            marker->setActive(true);
            placeOnCanvas(*marker, at);
        }
    }
    // The markers are where the touches are, so their distance is the touches' distance.
    distancia = Platform::distance(first, second);
    noteFingertips(2);
    float const cm = pixelsToCentimetres(distancia);
    if (!std::isfinite(cm))
        return;
    m_measured[dedoActual] = true;
    auto* datos = collector();
    if (cm > distanciaMaxima) {
        distanciaMaxima = cm;
        if (tDistanciaMax)
            tDistanciaMax->setText(valueLabel(sMax, distanciaMaxima, 1, " cm"));
        if (datos)
            datos->maximos[dedoActual] = DatosQueGuardar::Truncate1(distanciaMaxima);
    }
    if (cm < distanciaMinima) {
        distanciaMinima = cm;
        if (tDistanciaMin)
            tDistanciaMin->setText(valueLabel(sMin, distanciaMinima, 1, " cm"));
        if (datos)
            datos->minimos[dedoActual] = DatosQueGuardar::Truncate1(distanciaMinima);
    }
}

void Test::hideMarkers()
{
    for (auto* marker : { boton1, boton2 }) {
        if (marker)
            marker->setActive(false);
    }
}

void Test::clearValues()
{
    if (tDistanciaMax)
        tDistanciaMax->setText(emptyValueLabel(sMax, " -"));
    if (tDistanciaMin)
        tDistanciaMin->setText(emptyValueLabel(sMin, " -"));
    distanciaMaxima = 0;
    distanciaMinima = 100;
    falsosPositivosPinza = 0;
}

void Test::dedosIdentificar(int b)
{
    MV_ASSERT(b >= 0 && b < 4, "Test::dedosIdentificar: pass a finger button index from 0 to 3");
    dedoActual = b;
    firstTime = true;
    for (int i = 0; i < 4; ++i) {
        if (!botonesDedos[i])
            continue;
        auto* button = botonesDedos[i]->get<Button>();
        button->setInteractable(i != b);
        button->setChosen(i == b);
    }
    hideMarkers();

    auto* datos = collector();
    if (datos && m_measured[b]) {
        // A finger measured before shows what is kept for it until two fingertips start
        // a new measurement, whose values then replace these.
        if (tDistanciaMax)
            tDistanciaMax->setText(valueLabel(sMax, datos->maximos[b], 2, " cm"));
        if (tDistanciaMin)
            tDistanciaMin->setText(valueLabel(sMin, datos->minimos[b], 2, " cm"));
        return;
    }
    clearValues();
    firstTime = false;
}

void Test::CountRep()
{
    // The next button stays on screen for the navigation delay; a second press in that
    // time is the same run.
    if (m_repeticionContada)
        return;
    m_repeticionContada = true;
    auto* datos = collector();
    if (!datos)
        return;
    // A finger measured is a result, also one whose fingertips met (0.0 cm).
    for (int i = 0; i < 4; ++i) {
        if (m_measured[i])
            datos->repetitions[i] += 1;
    }
}

// Fields of the entry "Pinza" are listed beside it in the dictionary.
void Test::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    auto& holder = root.addChild("Test");
    auto& test = holder.add<Test>();
    auto& activar = holder.add<ActivarTexto>();
    auto& canvas = ExerciseUi::canvas(root, test);

    auto& header = ExerciseUi::header(canvas, 100);
    ExerciseUi::title(header, test, 0);

    // The finger buttons down the left side; the rest of the screen is for the pinch.
    auto& side
        = Ui::panel(canvas, "panelDedos", Rect::anchored(0, 0.5f, 190, -50, 320, 820), Theme::surface(), 24);
    side.get<Panel>()->setBorder(Theme::border(), 2);
    ExerciseUi::text(
        side, test, 6, Rect::anchored(0.5f, 1, 0, -70, 280, 100), Theme::textBody, Theme::textMuted());
    for (int i = 0; i < 4; ++i) {
        auto& b = ExerciseUi::button(side, test, "botonesDedos[" + std::to_string(i) + "]", 1 + i,
            Rect::anchored(0.5f, 1, 0, -200 - 130.f * i, 260, 104), Button::Style::Secondary);
        b.get<Button>()->onPress(
            "dedosIdentificar", [&test, i] { test.dedosIdentificar(i); }, std::to_string(i));
        b.get<Button>()->onPress("activarTextos", [&activar] { activar.activarTextos(); });
        test.botonesDedos[i] = &b;
    }

    auto& instructions = Ui::panel(
        canvas, "instrucciones", Rect::anchored(0.5f, 1, -20, -240, 820, 240), Theme::primarySoft(), 24);
    ExerciseUi::text(instructions, test, 5, Rect::fill(28), Theme::textBody, Theme::text());
    instructions.add<CachedLayer>();
    activar.instrucciones = &instructions;

    // The values of the chosen finger, in a column on the right.
    auto& values = Ui::panel(
        canvas, "panelValores", Rect::anchored(1, 0.5f, -210, -50, 360, 820), Theme::surface(), 24);
    values.get<Panel>()->setBorder(Theme::border(), 2);
    // Painted again only where a value changes.
    values.add<CachedLayer>();
    auto& title
        = Ui::label(values, "result", Rect::anchored(0.5f, 1, 0, -70, 300, 80), "", Theme::textHeading);
    title.get<Label>()->setBold(true);
    test.result = title.get<Label>();
    test.tDistanciaMax = &ExerciseUi::valueTile(
        values, test, -1, "tDistanciaMax", Rect::anchored(0.5f, 1, 0, -250, 300, 190));
    test.tDistanciaMin = &ExerciseUi::valueTile(
        values, test, -1, "tDistanciaMin", Rect::anchored(0.5f, 1, 0, -470, 300, 190));
    activar.tDistanciaMax = test.tDistanciaMax->object().parent();
    activar.tDistanciaMin = test.tDistanciaMin->object().parent();
    activar.tDistanciaMax->setActive(false);
    activar.tDistanciaMin->setActive(false);
    test.botonSiguiente = &ExerciseUi::button(values, test, "botonSiguiente", 7,
        Rect::anchored(0.5f, 0, 0, 80, 300, Theme::buttonHeight), Button::Style::Primary);
    // Moving on is what counts the measured fingers, before the hub reads them.
    test.botonSiguiente->get<Button>()->onPress("CountRep", [&test] { test.CountRep(); });
    nav.bindButton(*test.botonSiguiente, "SiguienteEjercicio");

    for (auto [field, name] :
        { std::pair { &test.boton1, "boton1" }, std::pair { &test.boton2, "boton2" } }) {
        auto& marker = Ui::panel(
            canvas, name, Rect::anchored(0.5f, 0.5f, 0, 0, 130, 130), Theme::primary().withAlpha(0.35f), 65);
        marker.get<Panel>()->setBorder(Theme::primary(), 6);
        marker.setActive(false);
        *field = &marker;
    }

    ExerciseUi::pauseWindow(canvas, test, nav, 8, true);
}
