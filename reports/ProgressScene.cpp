/*
 * Creates the canvas once and hands the PatientProgress component pointers to the controls it has
 * to change later: title, patient line, arm buttons, tabs and pages. Captions are left empty here;
 * most are recorded with a number in `captions`. Presses are forwarded to the component, whose
 * address the handlers keep, so it must live as long as the buttons. Coordinates run upwards, and
 * the content spans 48 to 1572 across.
 */
#include "reports/ProgressScene.h"

#include "flow/CambioEscena.h"
#include "platform/ui/Ui.h"
#include "reports/PatientProgress.h"
#include "reports/ProgressCard.h"
#include "screens/Encabezado.h"

using namespace Platform;

namespace {

// The pages fill the space under the tabs.
Rect const areaPaginas = Rect::centered(810, 24 + 354, 1524, 708);

} // namespace

// The component is added before the controls because the handlers and the caption helper below
// capture a reference to it.
void ProgressScene::buildScene(Object& root)
{
    CambioEscena::addTo(root);
    auto& canvas = root.addChild("Canvas");
    auto& pantalla = canvas.add<PatientProgress>();
    Ui::panel(canvas, "Fondo", Rect::fill(), Theme::background(), 0);

    auto cabecera = Encabezado::build(canvas, "bAtras", "title");
    pantalla.title = cabecera.titulo;
    cabecera.titulo->object().setRect(Rect::anchored(0, 0.5f, 290 + 235, 0, 470, 90));
    // Records a label with its number. An object without a label of its own, such as a button, is
    // represented by its first child, so that child must carry the label.
    auto caption = [&pantalla](Object& o, int k) {
        pantalla.captions.emplace_back(
            o.get<Label>() ? o.get<Label>() : o.children().front()->get<Label>(), k);
    };
    auto& atras = *cabecera.atras;
    caption(atras, 2);
    atras.get<Button>()->onPress("bAtras", [&pantalla] { pantalla.bAtras(); });
    auto& exportar = Ui::button(*cabecera.barra, "bExportHistory",
        Rect::anchored(1, 0.5f, -48 - 160, 0, 320, Theme::minTouch), "", Button::Style::Primary,
        Theme::textBody);
    exportar.get<Button>()->onPress("bExportHistory", [&pantalla] { pantalla.bExportHistory(); });
    caption(exportar, 3);

    // Where the workbook went, or why it did not, between the title and the export.
    Rect const zonaRuta = Rect::anchored(1, 0.5f, -48 - 320 - 16 - 230, 0, 460, 100);
    auto& ruta = Ui::label(
        *cabecera.barra, "savedPath", zonaRuta, "", Theme::textSmall, Theme::textMuted(), Label::Align::Left);
    ruta.get<Label>()->setWrap(true);
    ruta.get<Label>()->setMayCut(true);
    pantalla.savedPath = ruta.get<Label>();
    // The failure panel has the same rectangle as the saved path. Its tint is laid over the
    // surface colour so that the path does not show through, and it starts hidden.
    auto& aviso = Ui::panel(*cabecera.barra, "exportFailure", zonaRuta,
        Theme::danger().withAlpha(0.1f).over(Theme::surface()), 14);
    aviso.setActive(false);
    pantalla.exportFailure = &aviso;
    auto& textoAviso = Ui::label(
        aviso, "exportFailureText", Rect::fill(8), "", Theme::textSmall, Theme::danger(), Label::Align::Left);
    textoAviso.get<Label>()->setMayCut(true);
    caption(textoAviso, 17);

    // The patient, and which arm is the affected one.
    float const filaY = 1080 - Encabezado::alto - 55;
    auto& paciente = Ui::label(canvas, "patientLine", Rect::centered(48 + 266, filaY, 532, 60), "",
        Theme::textLarge, Theme::text(), Label::Align::Left);
    paciente.get<Label>()->setBold(true);
    paciente.get<Label>()->setElide(true);
    pantalla.patientLine = paciente.get<Label>();
    auto& afectado = Ui::label(canvas, "affectedArm", Rect::centered(592 + 210, filaY, 420, 76), "",
        Theme::textSmall, Theme::textMuted(), Label::Align::Right);
    pantalla.affectedLine = afectado.get<Label>();
    for (int i = 0; i < 3; ++i) {
        float const ancho = 180;
        // Places the buttons from the right edge, 1572, with gaps of 8: the centres are 1106, 1294
        // and 1482, so the last button ends at 1482 + 90 = 1572.
        float const x = 1572 - (3 - i) * ancho - (2 - i) * 8 + ancho / 2;
        auto& b = Ui::button(canvas, "brazoAfectado[" + std::to_string(i) + "]",
            Rect::centered(x, filaY, ancho, 64), "", Button::Style::Secondary, Theme::textSmall);
        auto& leyendaBrazo = *b.children().front();
        leyendaBrazo.get<Label>()->setBold(false);
        leyendaBrazo.setRect(Rect::fill(8));
        // The index is captured by value because the loop is over when the press comes. Buttons 0,
        // 1 and 2 send -1, 0 and 1, and take captions 13, 8 and 9.
        b.get<Button>()->onPress(
            "MarcarBrazoAfectado", [&pantalla, i] { pantalla.MarcarBrazoAfectado(i - 1); },
            std::to_string(i - 1));
        pantalla.armButtons[i] = b.get<Button>();
        caption(b, i == 0 ? 13 : 7 + i);
    }

    // A tab per exercise, as wide as six fit beside each other.
    float const anchoPestana = (1524 - 5 * 12) / 6.f;
    for (int id = 0; id < 6; ++id) {
        float x = 48 + anchoPestana / 2 + id * (anchoPestana + 12);
        auto& b = Ui::button(canvas, "tabs[" + std::to_string(id) + "]",
            Rect::centered(x, 806, anchoPestana, 118), "", Button::Style::Custom, Theme::textSmall);
        // Up to three lines of the smallest size: a tab is narrow for an exercise's name.
        auto& leyenda = *b.children().front();
        leyenda.get<Label>()->setColor(Theme::onPrimary());
        leyenda.get<Label>()->setBold(false);
        leyenda.setRect({ { 0, 0 }, { 1, 1 }, { 0, 0 }, { -16, -4 }, { 0.5f, 0.5f } });
        b.get<Button>()->onPress(
            "ChangePanel", [&pantalla, id] { pantalla.ChangePanel(id); }, std::to_string(id));
        pantalla.tabs[id] = b.get<Button>();
    }
    // Starts under the first tab with the width of a tab, in the strip between the tabs (down to
    // 747) and the pages (up to 732).
    auto& marca = Ui::panel(
        canvas, "tabMark", Rect::centered(48 + anchoPestana / 2, 740, anchoPestana, 8), Theme::header(), 4);
    pantalla.tabMark = &marca;

    auto& paginas = canvas.addChild("Paginas", areaPaginas);
    // Tabs and pages share the index `id`, so tabs[id] and pages[id] must stay in the same order.
    for (int id = 0; id < 6; ++id) {
        auto& pagina = paginas.addChild("pages[" + std::to_string(id) + "]", Rect::fill());
        auto& lista = Ui::scrollList(pagina, "cards[" + std::to_string(id) + "]", Rect::fill(), 12);
        (void)lista;
        pantalla.pages[id] = &pagina;
    }
    // Cards get the page's width less the lane kept for the scroll bar, so that the bar does not
    // cover them.
    pantalla.cardWidth = areaPaginas.size.x - ScrollList::barLane;
}
