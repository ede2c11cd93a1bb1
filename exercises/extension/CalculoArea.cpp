#include "exercises/extension/CalculoArea.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "exercises/extension/Cruce.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/TouchRoles.h"
#include "platform/engine/WorldSprite.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Platform;

CalculoArea::CalculoArea()
{
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("Aleatorizacion", [this] { Aleatorizacion(); });
}

void CalculoArea::seedRandom(std::uint32_t seed)
{
    m_engine.seed(seed);
    m_random = {};
}

void CalculoArea::start()
{
    MV_ASSERT(Camera::main(engine()),
        "CalculoArea::start: the scene needs the camera on \"Main Camera\"; build it with buildScene");
    for (int m = 0; m < maxMarkers; ++m) {
        auto& marker = botones[m];
        MV_ASSERT(marker.object && marker.sprite,
            "CalculoArea::start: set all five markers with their sprites when the scene is built");
        // Each marker draws the segment that leaves it.
        marker.line = &marker.object->add<Polyline>();
        marker.line->setWidth(lineWidth);
        marker.line->setColor(Theme::primary());
        if (marker.collider)
            marker.collider->setFilter([this, m](BoxCollider const& other) {
                int o = markerOf(other);
                return o < 0 || !shareAMarker(m, o);
            });
    }
    CambiarTextos();
    requireDensity();
    // The clinician chooses fingers and moves on while the patient's hand measures.
    setClinicianTurn(true);
    startTouchLog(now());
}

void CalculoArea::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    auto texts
        = showValueTexts(estado ? estado->sPinza : std::string {}, result, TextoAreaMaxima, TextoAreaMinima);
    sMax = texts.max;
    sMin = texts.min;
}

void CalculoArea::update(float)
{
    if (input().keyDown(Key::Escape))
        togglePause();

    auto const touches = patientTouches();
    tapCount = std::min(static_cast<int>(touches.size()), maxMarkers);
    bool const countChanged = tapCount != tapCountAnterior;
    if (countChanged)
        dedosActivados.clear();

    for (auto& marker : botones) {
        if (marker.object)
            marker.object->setActive(false);
    }
    if (contadorText)
        contadorText->object().setActive(false);

    auto* camera = Camera::main(engine());
    for (int i = 0; i < tapCount; ++i) {
        auto& marker = botones[i];
        marker.object->setActive(true);
        marker.sprite->setPosition(camera->screenToWorld(touches[i].position));
        if (countChanged)
            dedosActivados.push_back(i);
    }

    if (cruce) {
        Aleatorizacion();
        cruce = false;
    }
    if (tapCount > 0)
        origenGameObject = dedosActivados.front();

    if (tapCount < 3) {
        // The time between the extremes goes on while the hand is not measured: it is the
        // difference of the two postures' times.
        tapCountAnterior = tapCount;
        for (int i = 0; i < tapCount; ++i)
            setLineOn(i, false);
        m_next.fill(-1);
        return;
    }

    polygonOrder();
    // A tour that still crosses along the same two boxes starts no new contact, so it
    // asks for the next shuffle itself.
    bool const crosses = tourCrosses();
    if (crosses)
        cruce = true;
    // Without a screen density there are no centimetres: the notice is up and nothing
    // is measured, so no undefined area reaches the collector.
    if (requireDensity()) {
        // The shoelace sum of a tour that crosses itself is no area of the hand: such a
        // frame keeps the values it has, and the crossing shuffles the next frame's tour.
        // A run compares only the polygons of its own posture: with a fingertip lifted
        // or one more down, the polygon is another shape of the hand, and its area is no
        // extreme of this one.
        if (!crosses)
            settlePosture();
        bool const measurable = !crosses && tapCount == postura;
        if (measurable) {
            CalcularArea(orden);
            noteFingertips(tapCount);
        }
        auto* datos = collector();
        // A posture is timed by the latest event among its fingers: the one that completed it.
        double postureAt = 0;
        for (int i = 0; i < tapCount; ++i)
            postureAt = std::max(postureAt, touches[i].time);
        // Until a first minimum, the time runs from the first posture measured.
        if (!m_minimumAt)
            m_minimumAt = postureAt;
        if (measurable && area > 2.0f && area < areaMinima) {
            m_minimumAt = postureAt;
            areaMinima = area;
            if (TextoAreaMinima)
                TextoAreaMinima->setText(valueLabel(sMin, areaMinima, 1, " cm²"));
            if (datos)
                datos->areaMinima = DatosQueGuardar::Truncate1(areaMinima);
        }
        tiempoEntreFyE = static_cast<float>(postureAt - *m_minimumAt);
        if (measurable && area > areaMaxima) {
            areaMaxima = area;
            if (TextoAreaMaxima)
                TextoAreaMaxima->setText(valueLabel(sMax, areaMaxima, 1, " cm²"));
            if (datos) {
                datos->tiempoFyE = tiempoEntreFyE;
                datos->areaMaxima = DatosQueGuardar::Truncate1(areaMaxima);
            }
            // One run is one repetition, however often its maximum grows.
            if (!m_repeticionContada) {
                m_repeticionContada = true;
                addRepetition(0);
            }
        }
    }
    tapCountAnterior = tapCount;
}

void CalculoArea::settlePosture()
{
    double const now = engine().timeSinceSceneLoad();
    if (postura == 0) {
        postura = tapCount;
        m_posturaDesde = now;
        return;
    }
    if (tapCount <= postura || now - m_posturaDesde > Platform::TouchRoles::handSeconds)
        return;
    postura = tapCount;
    clearValues();
}

void CalculoArea::clearValues()
{
    areaMaxima = 0;
    areaMinima = 10000;
    tiempoEntreFyE = 0;
    if (TextoAreaMaxima)
        TextoAreaMaxima->setText(emptyValueLabel(sMax));
    if (TextoAreaMinima)
        TextoAreaMinima->setText(emptyValueLabel(sMin));
    if (auto* datos = collector()) {
        datos->areaMaxima = 0;
        datos->areaMinima = 0;
        datos->tiempoFyE = 0;
    }
}

void CalculoArea::polygonOrder()
{
    std::vector<int> working = dedosActivados;
    orden.clear();
    m_nextBefore = m_next;
    m_next.fill(-1);
    int current = 0;
    for (int k = 0; k < tapCount - 1; ++k) {
        setLineOn(k, true);
        int vertex = working[current];
        working.erase(working.begin() + current);
        orden.push_back(vertex);
        current = Cercano(vertex, working);
        CrearRecta(vertex, working[current]);
    }
    int last = working.front();
    orden.push_back(last);
    CrearRecta(last, origenGameObject);
}

int CalculoArea::Cercano(int origen, std::vector<int> const& enemies) const
{
    Vec2 from = botones[origen].sprite->position();
    float nearest = std::numeric_limits<float>::infinity();
    int index = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Vec2 d = botones[enemies[i]].sprite->position() - from;
        float squared = d.x * d.x + d.y * d.y;
        // Strictly nearer only: on a tie the earlier marker keeps its place.
        if (squared < nearest) {
            nearest = squared;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void CalculoArea::CrearRecta(int origen, int destino)
{
    Vec2 start = botones[origen].sprite->position();
    Vec2 end = botones[destino].sprite->position();
    if (auto* line = botones[origen].line)
        line->setPoints({ start, end });
    m_next[origen] = destino;
    addColliderToLine(origen, start, end);
    // A box laid along another edge than last frame is a new edge: if it crosses one,
    // that is a new crossing, even where it crosses the same box as before.
    if (m_nextBefore[origen] != destino)
        if (auto* collider = botones[origen].collider)
            collider->renew();
}

void CalculoArea::addColliderToLine(int marker, Vec2 startPos, Vec2 endPos)
{
    auto* collider = botones[marker].collider;
    if (!collider)
        return;
    float const length = Platform::distance(startPos, endPos);
    collider->setSize({ length, lineWidth });
    collider->setCenter((startPos + endPos) * 0.5f);
    float const dx = endPos.x - startPos.x;
    float const dy = endPos.y - startPos.y;
    float angle = 90;
    if (dx != 0) {
        angle = std::atan(std::abs(dy) / std::abs(dx)) * 57.29578f;
        // A segment that falls from left to right turns the other way.
        bool falls = (startPos.y > endPos.y && startPos.x < endPos.x)
            || (startPos.y < endPos.y && startPos.x > endPos.x);
        if (falls)
            angle = -angle;
    }
    collider->setRotation(angle);
}

void CalculoArea::CalcularArea(std::vector<int> const& ordenDedosActivados)
{
    auto* camera = Camera::main(engine());
    float const perCm = GetDPI() * inchesPerCentimetreArea;
    std::vector<Vec2> cm;
    cm.reserve(ordenDedosActivados.size());
    for (int m : ordenDedosActivados) {
        Vec2 screen = camera->worldToScreen(botones[m].sprite->position());
        cm.push_back(
            { DatosQueGuardar::Truncate1(screen.x / perCm), DatosQueGuardar::Truncate1(screen.y / perCm) });
    }
    float sum = 0;
    for (size_t i = 0; i < cm.size(); ++i) {
        Vec2 const& p = cm[i];
        Vec2 const& before = cm[(i + cm.size() - 1) % cm.size()];
        sum += p.x * before.y - before.x * p.y;
    }
    area = std::abs(sum) * 0.5f;
}

void CalculoArea::Aleatorizacion()
{
    int const count = static_cast<int>(dedosActivados.size());
    for (int i = 0; i < count; ++i) {
        int j;
        if (m_random)
            j = m_random(i, count);
        else
            j = std::uniform_int_distribution<int>(i, count - 1)(m_engine);
        MV_ASSERT(
            j >= i && j < count, "CalculoArea::Aleatorizacion: the random source must draw from [lo, hi)");
        std::swap(dedosActivados[i], dedosActivados[j]);
    }
}

void CalculoArea::setLineOn(int marker, bool on)
{
    auto& m = botones[marker];
    if (m.line)
        m.line->setEnabled(on);
    // A segment that is not drawn is no edge of the polygon, so it crosses nothing.
    if (m.collider)
        m.collider->setEnabled(on);
}

bool CalculoArea::tourCrosses() const
{
    // The same test that makes a contact between two segments' boxes after the frame.
    for (size_t i = 0; i < orden.size(); ++i) {
        for (size_t j = i + 1; j < orden.size(); ++j) {
            int a = orden[i], b = orden[j];
            auto* first = botones[a].collider;
            auto* second = botones[b].collider;
            if (first && second && !shareAMarker(a, b) && first->overlaps(*second))
                return true;
        }
    }
    return false;
}

bool CalculoArea::shareAMarker(int a, int b) const
{
    return m_next[a] == b || m_next[b] == a;
}

int CalculoArea::markerOf(BoxCollider const& collider) const
{
    for (int m = 0; m < maxMarkers; ++m) {
        if (botones[m].collider == &collider)
            return m;
    }
    return -1;
}

// Fields of the entry "Pinza", which this scene shares with the pinch scene, are listed
// beside it in the dictionary.
void CalculoArea::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    auto& cameraObject = root.addChild(Camera::mainName);
    cameraObject.add<Camera>().setOrthographicSize(cameraHalfHeight);
    auto& test = cameraObject.add<CalculoArea>();

    // What lies under the fingertips: the header, the instructions and the values.
    auto& back = root.addChild("fondo");
    auto& header = ExerciseUi::header(back, 100);
    ExerciseUi::title(header, test, 13);
    auto& instructions = Ui::panel(
        back, "instrucciones", Rect::anchored(0.5f, 0, -190, 110, 1100, 150), Theme::primarySoft(), 24);
    ExerciseUi::text(instructions, test, 14, Rect::fill(24), Theme::textBody, Theme::text());
    instructions.add<CachedLayer>();

    auto& values
        = Ui::panel(back, "panelValores", Rect::anchored(1, 0.5f, -210, -50, 360, 820), Theme::surface(), 24);
    values.get<Panel>()->setBorder(Theme::border(), 2);
    // Painted again only where a value changes.
    values.add<CachedLayer>();
    auto& title
        = Ui::label(values, "result", Rect::anchored(0.5f, 1, 0, -70, 300, 80), "", Theme::textHeading);
    title.get<Label>()->setBold(true);
    test.result = title.get<Label>();
    test.TextoAreaMaxima = &ExerciseUi::valueTile(
        values, test, -1, "TextoAreaMaxima", Rect::anchored(0.5f, 1, 0, -250, 300, 190));
    test.TextoAreaMinima = &ExerciseUi::valueTile(
        values, test, -1, "TextoAreaMinima", Rect::anchored(0.5f, 1, 0, -470, 300, 190));
    test.siguiente = &ExerciseUi::button(values, test, "siguiente", 7,
        Rect::anchored(0.5f, 0, 0, 80, 300, Theme::buttonHeight), Button::Style::Primary);
    nav.bindButton(*test.siguiente, "SiguienteEjercicio");

    // The fingertips, in the world through the main camera; each carries a box along
    // the segment that leaves it.
    for (int m = 0; m < maxMarkers; ++m) {
        auto& marker = root.addChild("botones[" + std::to_string(m) + "]");
        auto& sprite = marker.add<WorldSprite>();
        sprite.setSize(1.2f);
        sprite.setColor(Theme::primary().withAlpha(0.35f));
        sprite.setBorder(Theme::primary(), 0.06f);
        auto& box = marker.addChild("colisor");
        test.botones[m] = { &marker, &sprite, nullptr, &box.add<BoxCollider>() };
        box.add<Cruce>();
        marker.setActive(false);
    }

    // Above the fingertips: the countdown label the test keeps hidden, the pause window
    // and the notices.
    auto& canvas = ExerciseUi::canvas(root, test);
    auto& counter = Ui::label(canvas, "contadorText", Rect::anchored(0.5f, 0.5f, 0, 0, 200, 100), "");
    test.contadorText = counter.get<Label>();
    counter.setActive(false);
    ExerciseUi::pauseWindow(canvas, test, nav, 8, true);
}
