#include "exercises/purdue/TestPurdue.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "exercises/feedback/CambioColorToques.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"

#include <algorithm>

using namespace Platform;

TestPurdue::TestPurdue()
{
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("Timer", [this] { Timer(); });
    bind("Fin", [this] { Fin(); });
    bind("CountRep", [this] { CountRep(); });
}

void TestPurdue::start()
{
    CambiarTextos();
}

void TestPurdue::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    auto fields = fillTexts(estado ? estado->sPurdue : std::string {});
    size_t n = fields.size();
    if (n < 5) {
        Log::line(
            "TestPurdue: the dictionary entry has too few parts for the time label and the results title");
        return;
    }
    if (tTextos.size() > 1 && tTextos[1])
        tTextos[1]->setText(fields[n - 2]);
    sTiempo = fields[n - 3];
    if (result)
        result->setText(fields[n - 1]);
    if (numToques)
        numToques->setText(emptyValueLabel(sTiempo));
    if (puntosPulsados) {
        m_pointsText = puntosPulsados->text();
        puntosPulsados->setText(emptyValueLabel(m_pointsText));
    }
    if (toquesFallados) {
        m_missesText = toquesFallados->text();
        toquesFallados->setText(emptyValueLabel(m_missesText));
    }
}

void TestPurdue::update(float)
{
    auto const& keys = input();
    if (keys.keyDown(Key::Escape) || keys.keyDown(Key::Backspace))
        togglePause();

    if (tiempoPrevio > 0 && cuentaAtras)
        cuentaAtras->setActive(true);
    bool const zero = countDown(tiempoPrevio);
    if (contadorText)
        contadorText->setText(countdownText(tiempoPrevio));
    if (!zero || fin) {
        if (!fin) {
            // A finger that is already down when the test starts was not counted as a
            // touch, so its press must not count as a point either.
            m_heldAtStart.clear();
            for (auto const& touch : input().touches()) {
                if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
                    m_heldAtStart.push_back(touch.fingerId);
            }
        }
        return;
    }
    // A finger held from before the start is forgotten once it is lifted, so that the
    // next press of the point it rested on counts like any other.
    std::erase_if(m_heldAtStart, [this](int finger) { return !stillDown(finger); });

    startTouchLog(countdownZero());
    if (cuentaAtras)
        cuentaAtras->setActive(false);
    if (tiempoRestante && !tiempoRestante->activeSelf())
        tiempoRestante->setActive(true);
    noteFirstPress();
    Timer();
    countTouches();
}

void TestPurdue::ToqueBotones(int a)
{
    // A press counts by its events: the finger must have landed after the countdown's
    // zero, even when the frame that delivers it is the one that ends the countdown.
    auto const& press = engine().pressTimes();
    if (!countdownStarted() || fin || press.began < countdownZero())
        return;
    Button* point = a >= 0 && a < static_cast<int>(botones.size()) ? botones[a] : nullptr;
    if (point && liftedByHeldFinger(*point))
        return;
    contadorToqueBotones += 1;
    if (contadorToqueBotones == numeroPuntos)
        m_completedAt = press.event;
    // Each point takes one press: its picture turns to the pressed one and it stops
    // accepting presses, so that pressing one point twice cannot stand for two points.
    if (point) {
        if (auto* look = point->object().get<CambioColorToques>())
            look->SetImage1();
        point->setInteractable(false);
    }
}

bool TestPurdue::stillDown(int finger) const
{
    return std::any_of(input().touches().begin(), input().touches().end(), [finger](Touch const& t) {
        return t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

bool TestPurdue::liftedByHeldFinger(Button const& point)
{
    // The press of a point fires as its finger lifts over it; when that finger came down
    // before the start, the press began too early to count.
    Box area = point.object().box();
    for (auto const& touch : input().touches()) {
        if (touch.phase != TouchPhase::Ended)
            continue;
        auto held = std::find(m_heldAtStart.begin(), m_heldAtStart.end(), touch.fingerId);
        if (held != m_heldAtStart.end() && area.contains(engine().screenToCanvas(touch.position))) {
            m_heldAtStart.erase(held);
            return true;
        }
    }
    return false;
}

void TestPurdue::noteFirstPress()
{
    if (m_firstPress)
        return;
    for (auto const& touch : patientTouches()) {
        if (touch.phase == TouchPhase::Began && touch.time >= countdownZero())
            m_firstPress = m_firstPress ? std::min(*m_firstPress, touch.time) : touch.time;
    }
}

void TestPurdue::Timer()
{
    if (contadorToqueBotones < numeroPuntos) {
        // The time runs from the first press and stays 0 until there is one; with no press
        // at all the twenty seconds run from the countdown's zero.
        if (m_firstPress) {
            tiempo = static_cast<float>(now() - *m_firstPress);
        } else if (now() - countdownZero() > tiempoMaximo) {
            tiempo = static_cast<float>(now() - countdownZero());
        }
        tick();
        if (tiempo > tiempoMaximo)
            Fin();
    } else {
        // The results label and the collector show the same time: from the first press
        // to the event that completed the last point.
        tiempo = static_cast<float>(m_completedAt - m_firstPress.value_or(m_completedAt));
        Fin();
        tick();
        contadorToqueBotones += 1;
    }
}

void TestPurdue::tick()
{
    toquesFueraDeLosPuntos = contadosTodosToques - contadorToqueBotones;
    if (auto* datos = collector()) {
        datos->contadorBotonesTiempoMaximo = contadorToqueBotones;
        datos->tiempoTodosPulsados = DatosQueGuardar::Truncate2(tiempo);
        datos->toquesFueraDelospuntos = toquesFueraDeLosPuntos;
        datos->tiempoToquesPurdue.push_back(tiempo);
    }
}

void TestPurdue::countTouches()
{
    // Every finger of the patient's that lands counts, also one that lands while
    // another rests; the clinician's presses on the controls are none of them.
    int landed = 0;
    for (auto const& touch : patientTouches()) {
        if (touch.phase == TouchPhase::Began)
            ++landed;
    }
    contadosTodosToques += landed;
}

void TestPurdue::Fin()
{
    if (fin)
        return;
    fin = true;
    stopTouchLog(contadorToqueBotones >= numeroPuntos ? m_completedAt : now());
    if (botonSiguiente)
        botonSiguiente->setActive(true);
    if (panelResultados)
        panelResultados->setActive(true);
    if (tiempoRestante)
        tiempoRestante->setActive(false);
    if (numToques)
        numToques->setText(valueLabel(sTiempo, DatosQueGuardar::Truncate2(tiempo), 2));
    int pressed = std::min(contadorToqueBotones, numeroPuntos);
    if (puntosPulsados)
        puntosPulsados->setText(valueLabel(m_pointsText, pressed));
    if (toquesFallados)
        toquesFallados->setText(valueLabel(m_missesText, contadosTodosToques - pressed));
    CountRep();
    for (auto* b : botones) {
        if (b)
            b->setInteractable(false);
    }
}

void TestPurdue::CountRep()
{
    addRepetition(0);
}

// Fields of the entry "Purdue": 0 the exercise's title (the instruction scene's), 1 to
// 12 the labels of tTextos in order (tTextos[1] then takes the instructions), and the
// last four: a part not shown, the time label, the instructions and the results title.
void TestPurdue::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    auto& test = root.addChild("TestPurdue").add<TestPurdue>();
    auto& canvas = ExerciseUi::canvas(root, test);

    float const headerHeight = 130;
    auto& header = ExerciseUi::header(canvas, headerHeight);
    Rect const textColumn { { 0, 0.5f }, { 0.78f, 1 }, { Theme::margin, 0 }, { -Theme::margin, 0 },
        { 0, 0.5f } };
    ExerciseUi::text(header, test, 0, textColumn, Theme::textHeading, Theme::onPrimary(), Label::Align::Left)
        .setBold(true);
    Rect const noteColumn { { 0, 0 }, { 0.78f, 0.5f }, { Theme::margin, 0 }, { -Theme::margin, 0 },
        { 0, 0.5f } };
    // A reminder of the instructions the scene before showed whole: one line, cut short
    // with an ellipsis where the language's is longer.
    ExerciseUi::text(
        header, test, 1, noteColumn, Theme::textBody, Theme::onPrimary().withAlpha(0.8f), Label::Align::Left)
        .setMayCut(true);
    test.tiempoRestante = &ExerciseUi::remainingTime(header, tiempoMaximo);

    // Four staggered rows of eight across the whole screen below the header, so that
    // the hand has to travel from edge to edge and corner to corner.
    float const diameter = 112;
    float const left = 0.07f;
    float const step = (0.93f - left) / 7.5f;
    float const bottom = 40 + diameter / 2;
    float const top = 1080 - headerHeight - 40 - diameter / 2;
    // Drawn once and again only when a point changes, so that a frame of the test costs
    // the same whatever the points look like. Nothing but the background lies under them.
    auto& puntos = canvas.addChild("puntos");
    puntos.add<CachedLayer>().setOpaque(true);
    for (int i = 0; i < numeroPuntos; ++i) {
        int row = i / 8;
        int column = i % 8;
        float x = left + step * (column + (row % 2 ? 0.5f : 0));
        float y = bottom + (top - bottom) * row / 3.f;
        auto& point = puntos.addChild(
            "botones[" + std::to_string(i) + "]", Rect::anchored(x, 0, 0, y, diameter, diameter));
        auto& button = point.add<Button>(Button::Style::Quiet);
        button.setRadius(diameter / 2);
        // The points are the patient's to press, with any finger of the hand.
        button.setPressedByPatient(true);
        button.onPress(
            "ToqueBotones", [&test, i] { test.ToqueBotones(i); }, std::to_string(i));
        point.add<Image>();
        auto& look = point.add<CambioColorToques>();
        look.constante = pointPictures[0];
        look.cambio = pointPictures[1];
        // The test decides when a press counts; the picture follows at once.
        look.tiempoPrevio = 0;
        test.botones.push_back(&button);
    }

    ExerciseUi::countdown(canvas, test, { 0.5f, 0.45f }, true);

    auto& card = ExerciseUi::modalCard(canvas, "panelResultados", { 1240, 620 });
    test.panelResultados = card.parent();
    auto& title = Ui::label(
        card, "result", Rect::anchored(0.5f, 1, 0, -75, 900, 70), "", Theme::textHeading, Theme::text());
    title.get<Label>()->setBold(true);
    test.result = title.get<Label>();
    test.numToques
        = &ExerciseUi::valueTile(card, test, -1, "numToques", Rect::anchored(0.5f, 0.5f, -400, 20, 370, 230));
    test.puntosPulsados = &ExerciseUi::valueTile(
        card, test, 10, "puntosPulsados", Rect::anchored(0.5f, 0.5f, 0, 20, 370, 230));
    test.toquesFallados = &ExerciseUi::valueTile(
        card, test, 11, "toquesFallados", Rect::anchored(0.5f, 0.5f, 400, 20, 370, 230));

    auto endButton = [&](std::string const& name, int index, float x, Button::Style style,
                         std::string const& handler) -> Object& {
        auto& b = ExerciseUi::button(
            card, test, name, index, Rect::anchored(0.5f, 0, x, 90, 280, Theme::buttonHeight), style);
        nav.bindButton(b, handler);
        return b;
    };
    endButton("botonHome", 4, -320, Button::Style::Quiet, "Home");
    endButton("botonRepetir", 3, 0, Button::Style::Secondary, "RepetirEjercicio");
    test.botonSiguiente = &endButton("botonSiguiente", 2, 320, Button::Style::Primary, "SiguienteEjercicio");

    ExerciseUi::pauseWindow(canvas, test, nav, 5, true);
}
