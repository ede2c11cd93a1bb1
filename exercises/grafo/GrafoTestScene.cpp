#include "exercises/grafo/GrafoTestScene.h"

#include "exercises/PauseControl.h"
#include "exercises/grafo/Grafo.h"
#include "exercises/grafo/GrafoDibujar.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "exercises/grafo/Grid.h"
#include "flow/CambioEscena.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InkLayer.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"

using namespace Platform;

namespace {

// A hit region of the test as a rectangle of the canvas, so that what is drawn there
// is exactly what a finger must touch.
Rect regionRect(Grafomotricidad::Region const& r)
{
    auto u = Grafomotricidad::canvasUnits;
    return { { r.x0 / u.x, r.y0 / u.y }, { r.x1 / u.x, r.y1 / u.y }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } };
}

// A control drawn over a hit region: pressed, it shows a press, but what it does is the
// test's, which reads the finger itself.
Object& regionButton(
    Object& parent, std::string const& name, Grafomotricidad::Region const& r, Button::Style style)
{
    return Ui::button(parent, name, regionRect(r), "", style, Theme::textLarge);
}

// The assets of figure 0 to 3 are named after it: "grafo/M.png", "grafo/M_X.txt".
std::string asset(int figura, char const* suffix)
{
    std::string stem = Grafomotricidad::nombresEscenas[figura];
    return "grafo/" + stem.substr(0, stem.size() - 4) + suffix;
}

void modelPictures(Object& back, Grafo& grafo)
{
    for (int figura = 0; figura < Grafomotricidad::figuras; ++figura) {
        auto& picture = Ui::image(
            back, "imagen[" + std::to_string(figura) + "]", Rect::anchored(0.5f, 0.5f, 0, 0, 0, 0), "");
        picture.get<Image>()->setPreserveAspect(false);
        picture.setActive(false);
        grafo.imagen[figura] = &picture;
        grafo.archivosImagen[figura] = asset(figura, ".png");
    }
}

} // namespace

void GrafoTestScene::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);

    // Under the ink: the page and the model.
    auto& fondo = root.addChild("fondo");
    // The page and the model change only when a figure starts: one picture, copied.
    fondo.add<CachedLayer>().setOpaque(true);
    Ui::panel(fondo, "pagina", Rect::fill(), Theme::surface(), 0);
    auto& grafoObject = fondo.addChild("Grafo");
    auto& grafo = grafoObject.add<Grafo>();
    modelPictures(grafoObject, grafo);
    auto& grid = fondo.addChild("Grid").add<Grid>();
    // The overlay labels every tenth cell, 101 units apart, for a developer checking a
    // field by eye; at the clinicians' smallest size its longer numbers would touch.
    grid.textGrid = [](Object& parent) -> Object& {
        auto& label = Ui::label(parent, "textGrid", Rect::anchored(0.5f, 0.5f, 0, 0, 90, 26), "",
            Theme::textSmall * 0.75f, Theme::textMuted());
        label.get<Label>()->setDiagnostic(true);
        return label;
    };

    // The ink: one child of the main camera per stroke, and nothing else under it.
    auto& mainCamera = root.addChild(Camera::mainName);
    // Half the screen's height is five world units, so the ink's 0.1 units are about a
    // fingertip's trace (11 pixels on a 1080-pixel frame).
    mainCamera.add<Camera>().setOrthographicSize(5);
    auto& test = mainCamera.add<Grafomotricidad>();
    mainCamera.add<GrafoDibujar>();
    mainCamera.add<InkLayer>();
    for (int figura = 0; figura < Grafomotricidad::figuras; ++figura) {
        test.matrices.push_back(asset(figura, "_X.txt"));
        test.matrices.push_back(asset(figura, "_Y.txt"));
    }

    // Over the ink.
    auto& canvas = root.addChild("canvas");
    test.canvas = &canvas;
    auto& header = Ui::panel(canvas, "cabecera",
        { { 0, 1 }, { 1, 1 }, { 0, -50 }, { 0, 100 }, { 0.5f, 0.5f } }, Theme::header(), 0);
    header.add<CachedLayer>().setOpaque(true);
    Ui::label(header, "titulo",
        { { 0, 0 }, { 0.6f, 1 }, { Theme::margin, 0 }, { -Theme::margin, 0 }, { 0, 0.5f } }, "",
        Theme::textHeading, Theme::onPrimary(), Label::Align::Left)
        .get<Label>()
        ->setBold(true);
    Ui::label(header, "figuraNumero",
        { { 1, 0 }, { 1, 1 }, { -Theme::margin - PauseControl::room, 0 }, { 200, 0 }, { 1, 0.5f } }, "",
        Theme::textHeading, Theme::onPrimary(), Label::Align::Right);
    PauseControl::addTo(header, [&test] { test.cambiarPausa(); });
    Ui::label(canvas, "indicacion",
        { { 0, 0 }, { 0.75f, 0 }, { Theme::margin, 72 }, { -Theme::margin, 90 }, { 0, 0.5f } }, "",
        Theme::textBody, Theme::textMuted(), Label::Align::Left);

    auto& siguiente
        = regionButton(canvas, "siguiente", Grafomotricidad::finishRegion, Button::Style::Primary);
    test.siguiente = &siguiente;
    test.siguienteTexto = siguiente.getInDirectChildren<Label>();

    // In the header, where it covers neither the figure nor the finish control.
    auto& loading
        = Ui::panel(header, "loading", Rect::anchored(0.5f, 0.5f, 0, 0, 320, 68), Theme::primary(), 34);
    Ui::label(loading, "loadingTexto", Rect::fill(), "", Theme::textLarge, Theme::onPrimary());
    test.loading = &loading;

    // The results stand beside the figure, so that the capture shows both.
    auto& panel = Ui::panel(
        canvas, "PanelResultados", Rect::anchored(0, 0.5f, 230, 20, 380, 520), Theme::surface(), 28);
    panel.get<Panel>()->setBorder(Theme::border(), 3);
    panel.get<Panel>()->setShadow(true);
    panel.add<CachedLayer>();
    test.result = Ui::label(
        panel, "result", Rect::anchored(0.5f, 1, 0, -60, 330, 70), "", Theme::textHeading, Theme::text())
                      .get<Label>();
    test.result->setBold(true);
    auto& desviacion = Ui::panel(
        panel, "errorFondo", Rect::anchored(0.5f, 1, 0, -190, 330, 160), Theme::primarySoft(), 20);
    test.error
        = Ui::label(desviacion, "error", Rect::fill(12), "", Theme::textLarge, Theme::text()).get<Label>();
    Ui::label(panel, "vueltaTitulo", Rect::anchored(0.5f, 1, 0, -310, 330, 50), "", Theme::textBody,
        Theme::textMuted());
    test.vuelta = Ui::label(
        panel, "vuelta", Rect::anchored(0.5f, 1, 0, -360, 330, 50), "-", Theme::textLarge, Theme::text())
                      .get<Label>();
    auto& avisoCaptura = Ui::label(panel, "avisoCaptura", Rect::anchored(0.5f, 0, 0, 60, 340, 100), "",
        Theme::textSmall, Theme::danger());
    avisoCaptura.setActive(false);
    test.avisoCaptura = avisoCaptura.get<Label>();
    panel.setActive(false);
    test.PanelResultados = &panel;

    // A figure whose field cannot be read cannot be measured: say so, and offer to go on.
    auto& aviso
        = Ui::panel(canvas, "avisoCampo", Rect::anchored(0.5f, 0.5f, 0, 0, 900, 360), Theme::surface(), 28);
    aviso.get<Panel>()->setBorder(Theme::danger(), 4);
    aviso.get<Panel>()->setBlocksPresses(true);
    Ui::label(aviso, "avisoCampoTexto", Rect::anchored(0.5f, 1, 0, -110, 800, 170), "", Theme::textLarge,
        Theme::text());
    auto& saltarFigura = Ui::button(aviso, "saltarFigura",
        Rect::anchored(0.5f, 0, 0, 80, 480, Theme::buttonHeight), "", Button::Style::Primary);
    nav.bindButton(saltarFigura, "SiguienteEjercicio_NoGuardar");
    aviso.setActive(false);
    test.avisoCampo = &aviso;

    // The pause window: its three options lie on the regions the test reads while paused.
    auto& pausa = Ui::panel(canvas, "VentanaPAusa", Rect::fill(), Theme::header().withAlpha(0.55f), 0);
    pausa.get<Panel>()->setBlocksPresses(true);
    // The card and its options are painted once and put on each frame in one go; the veil
    // is filled afresh, which costs less than a picture of the whole screen to paint and
    // to blend.
    auto& opciones = pausa.addChild("VentanaPAusaOpciones");
    opciones.add<CachedLayer>();
    auto const u = Grafomotricidad::canvasUnits;
    // Below the three options, the ways on that every pause window offers.
    auto& tarjeta = Ui::panel(opciones, "VentanaPAusaTarjeta",
        { { 130 / u.x, 70 / u.y }, { 667 / u.x, 400 / u.y }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } },
        Theme::surface(), 28);
    tarjeta.get<Panel>()->setShadow(true);
    Ui::label(tarjeta, "pausaTitulo", { { 0, 1 }, { 1, 1 }, { 0, -60 }, { -60, 70 }, { 0.5f, 0.5f } }, "",
        Theme::textHeading, Theme::text())
        .get<Label>()
        ->setBold(true);
    regionButton(opciones, "opcionResultados", Grafomotricidad::resultsRegion, Button::Style::Secondary);
    regionButton(opciones, "opcionRepetir", Grafomotricidad::retryRegion, Button::Style::Secondary);
    regionButton(opciones, "opcionSaltar", Grafomotricidad::skipRegion, Button::Style::Secondary);
    auto& continuar = Ui::button(opciones, "pausaContinuar",
        { { 160 / u.x, 85 / u.y }, { 398 / u.x, 145 / u.y }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } }, "",
        Button::Style::Primary, Theme::textLarge);
    continuar.get<Button>()->onPress("CerrarPausa", [&test] { test.cambiarPausa(); });
    auto& home = Ui::button(opciones, "pausaHome",
        { { 418 / u.x, 85 / u.y }, { 637 / u.x, 145 / u.y }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } }, "",
        Button::Style::Quiet, Theme::textLarge);
    nav.bindButton(home, "Home");
    pausa.setActive(false);
    test.VentanaPAusa = &pausa;
}
