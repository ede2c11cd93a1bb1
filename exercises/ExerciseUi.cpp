#include "exercises/ExerciseUi.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseScene.h"
#include "exercises/PauseControl.h"
#include "exercises/feedback/Timer.h"
#include "flow/CambioEscena.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Text.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "screens/Slogin.h"

using namespace Platform;

namespace {

void setText(ExerciseScene& scene, int index, Label* label)
{
    if (scene.tTextos.size() <= static_cast<size_t>(index))
        scene.tTextos.resize(index + 1, nullptr);
    scene.tTextos[index] = label;
}

std::string textName(int index)
{
    return "tTextos[" + std::to_string(index) + "]";
}

} // namespace

Object& ExerciseUi::canvas(Object& root, ExerciseScene& scene)
{
    auto& canvas = root.addChild("canvasTr");
    scene.canvasTr = &canvas;
    return canvas;
}

Object& ExerciseUi::header(Object& canvas, float height)
{
    auto& header = Ui::panel(canvas, "cabecera",
        { { 0, 1 }, { 1, 1 }, { 0, -height / 2 }, { 0, height }, { 0.5f, 0.5f } }, Theme::header(), 0);
    // A solid bar whose texts change at most once a second: one picture, copied.
    header.add<CachedLayer>().setOpaque(true);
    return header;
}

Label& ExerciseUi::title(Object& header, ExerciseScene& scene, int index)
{
    auto& label = text(header, scene, index,
        { { 0, 0 }, { 0.7f, 1 }, { Theme::margin, 0 }, { -Theme::margin, 0 }, { 0, 0.5f } },
        Theme::textHeading, Theme::onPrimary(), Label::Align::Left);
    label.setBold(true);
    return label;
}

Object& ExerciseUi::remainingTime(Object& header, float seconds)
{
    // Left of the pause control, which holds the header's right end.
    auto& remaining = Ui::label(header, "tiempoRestante",
        Rect::anchored(1, 0.5f, -Theme::margin - PauseControl::room - 180, 0, 360, 80), "", Theme::textLarge,
        Theme::onPrimary(), Label::Align::Right);
    remaining.get<Label>()->setBold(true);
    auto& timer = remaining.add<Timer>();
    timer.contadorText = remaining.get<Label>();
    timer.tiempo = seconds;
    if (auto* estado = EstadoJuego::estadoJuego)
        timer.unidad = Text::part(estado->sNavegacion, ';', 4);
    remaining.setActive(false);
    return remaining;
}

Label& ExerciseUi::text(Object& parent, ExerciseScene& scene, int index, Rect rect, float size, Color color,
    Label::Align align, std::string name)
{
    auto& o
        = Ui::label(parent, name.empty() ? textName(index) : std::move(name), rect, "", size, color, align);
    auto* label = o.get<Label>();
    setText(scene, index, label);
    return *label;
}

void ExerciseUi::caption(Object& button, ExerciseScene& scene, int index)
{
    auto& caption = *button.children().front();
    caption.setName(textName(index));
    setText(scene, index, caption.get<Label>());
}

void ExerciseUi::countdown(Object& canvas, ExerciseScene& scene, Vec2 at, bool veil)
{
    float const diameter = 300;
    Object* holder = &canvas;
    if (veil)
        holder = &Ui::panel(canvas, "cuentaAtras", Rect::fill(), Theme::background().withAlpha(0.72f), 0);
    auto& place = holder->addChild(
        veil ? "cuentaAtrasCirculo" : "cuentaAtras", Rect::anchored(at.x, at.y, 0, 0, diameter, diameter));
    // The circle and its shadow, costly to fill, stay as they are; the number, which
    // changes once a second, is a picture of its own beside them, so that a new number
    // paints only the number.
    auto& circle = Ui::panel(place, "cuentaAtrasFondo", Rect::fill(), Theme::primary(), diameter / 2);
    circle.get<Panel>()->setShadow(true);
    circle.add<CachedLayer>();
    auto& label
        = Ui::label(place, "contadorText", Rect::fill(), "3", Theme::textTitle * 1.7f, Theme::onPrimary());
    label.get<Label>()->setBold(true);
    label.add<CachedLayer>();
    scene.cuentaAtras = veil ? holder : &place;
    scene.contadorText = label.get<Label>();
}

Object& ExerciseUi::modalCard(Object& canvas, std::string const& name, Vec2 size, CardPicture picture)
{
    auto& layer = Ui::panel(canvas, name, Rect::fill(), Theme::header().withAlpha(0.55f), 0);
    layer.get<Panel>()->setBlocksPresses(true);
    auto& card = Ui::panel(
        layer, name + "Tarjeta", Rect::anchored(0.5f, 0.5f, 0, 0, size.x, size.y), Theme::surface(), 28);
    card.get<Panel>()->setShadow(true);
    // A kept card and its shadow are painted once and put on each frame in one go; the veil
    // is filled afresh, which costs less than a picture of the whole screen to paint and
    // to blend.
    if (picture == CardPicture::Kept)
        card.add<CachedLayer>();
    layer.setActive(false);
    return card;
}

Object& ExerciseUi::button(
    Object& parent, ExerciseScene& scene, std::string const& name, int index, Rect rect, Button::Style style)
{
    auto& o = Ui::button(parent, name, rect, "", style, Theme::textLarge);
    caption(o, scene, index);
    return o;
}

Label& ExerciseUi::valueTile(Object& parent, ExerciseScene& scene, int index, std::string name, Rect rect)
{
    auto& tile = Ui::panel(parent, name + "Fondo", rect, Theme::primarySoft(), 20);
    auto& o = Ui::label(tile, std::move(name), Rect::fill(16), "", Theme::textLarge, Theme::text());
    auto& label = *o.get<Label>();
    label.setBold(true);
    if (index >= 0)
        setText(scene, index, &label);
    return label;
}

Object& ExerciseUi::pauseWindow(
    Object& canvas, ExerciseScene& scene, CambioEscena& nav, int firstText, bool withNote)
{
    // The pause window is drawn each frame: making its picture made the frame it opens
    // in the slowest of a whole pinch or flexion-extension run.
    auto& card
        = modalCard(canvas, "VentanaPAusa", { 720, withNote ? 650.f : 550.f }, CardPicture::DrawnEachFrame);
    scene.VentanaPAusa = card.parent();
    int index = firstText;
    auto& title = text(
        card, scene, index++, Rect::anchored(0.5f, 1, 0, -85, 600, 70), Theme::textHeading, Theme::text());
    title.setBold(true);
    float y = -205;
    if (withNote) {
        text(card, scene, index++, Rect::anchored(0.5f, 1, 0, -175, 600, 90), Theme::textBody,
            Theme::textMuted());
        y = -300;
    }
    auto& resume = button(card, scene, "CerrarPausa", index++,
        Rect::anchored(0.5f, 1, 0, y, 480, Theme::buttonHeight), Button::Style::Primary);
    resume.get<Button>()->onPress("CerrarPausa", [&scene] { scene.togglePause(); });
    auto& repeat = button(card, scene, "RepetirEjercicio", index++,
        Rect::anchored(0.5f, 1, 0, y - 110, 480, Theme::buttonHeight), Button::Style::Secondary);
    nav.bindButton(repeat, "RepetirEjercicio");
    auto& home = button(card, scene, "Home", index++,
        Rect::anchored(0.5f, 1, 0, y - 220, 480, Theme::buttonHeight), Button::Style::Quiet);
    nav.bindButton(home, "Home");

    // Without a key, the pause control at the header's right end opens the same window.
    Object* root = &canvas;
    while (root->parent())
        root = root->parent();
    Object* header = root->findChild("cabecera");
    MV_ASSERT(header, "ExerciseUi::pauseWindow: build the scene's header with ExerciseUi::header first");
    if (header)
        PauseControl::addTo(*header, [&scene] { scene.togglePause(); });
    return *scene.VentanaPAusa;
}

Object& ExerciseUi::densityNotice(Object& canvas)
{
    auto* estado = EstadoJuego::estadoJuego;
    auto parts = Text::split(estado ? estado->sAvisoDensidad : std::string {}, ';');
    parts.resize(std::max<size_t>(parts.size(), 2));
    auto& card = modalCard(canvas, "avisoDensidad", { 900, 480 });
    auto& message = Ui::label(
        card, "avisoDensidadTexto", Rect::anchored(0.5f, 1, 0, -150, 780, 220), parts[0], Theme::textLarge);
    message.get<Label>()->setBold(true);
    auto& toSizes = Ui::button(card, "avisoDensidadTamano",
        Rect::anchored(0.5f, 0, 0, 90, 660, Theme::buttonHeight), parts[1], Button::Style::Primary);
    // The size panel is on the start screen; arriving there ends the session, so the
    // exercise is started again once the size is set.
    toSizes.get<Button>()->onPress("IrATamanoPantalla", [&canvas] {
        Slogin::openSizesOnArrival();
        auto& engine = canvas.engine();
        if (auto* nav = engine.findComponent<CambioEscena>("CambioEscena"))
            nav->Home();
        else
            engine.loadScene("S1login");
    });
    card.parent()->setActive(true);
    return *card.parent();
}
