#include "reports/ResultsScene.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "platform/engine/CachedLayer.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "reports/ReportControls.h"
#include "reports/SResultados.h"
#include "screens/Encabezado.h"
#include "screens/OpenMobileKeyboard.h"

using namespace Platform;

namespace {

constexpr float u = SResultados::unidad;
constexpr int numeroTextos = 24;

// The pages fill the space between the tabs and the bar of exports.
Rect const areaPaginas = Rect::centered(810, 484, 1556, 688);

Rect columnaTabla(int k)
{
    return { { 0, 0.5f }, { 0, 0.5f }, { (56 + 90.5f * k) * u, 0 }, { 78 * u, 30 * u }, { 0.5f, 0.5f } };
}

constexpr float h = SResultados::alturaCabecera;

// A caption over column k: a little wider than the column and as tall as its row.
Rect cabeceraTabla(int k)
{
    return { { 0, 0 }, { 0, 1 }, { (56 + 90.5f * k) * u, 0 }, { 90 * u, 0 }, { 0.5f, 0.5f } };
}

struct Constructor {
    SResultados& pantalla;

    void texto(Object& o, int i)
    {
        o.setName("texts[" + std::to_string(i) + "]");
        pantalla.texts[i] = o.get<Label>();
    }

    Label& etiqueta(
        Object& parent, int i, Rect rect, float size, Color color, Label::Align align = Label::Align::Left)
    {
        auto& o = Ui::label(parent, "", rect, "", size, color, align);
        texto(o, i);
        return *pantalla.texts[i];
    }

    Object& boton(Object& parent, std::string name, int i, Rect rect, Button::Style style)
    {
        auto& b = Ui::button(parent, std::move(name), rect, "", style, Theme::textBody);
        texto(*b.children().front(), i);
        return b;
    }

    // A patient field: its caption, and under it the value as the caption's first child.
    void campo(Object& pagina, int i, float x, float y, float ancho)
    {
        auto& caption = etiqueta(pagina, i, Rect::anchored(0, 1, x + ancho / 2, y, ancho, 36),
            Theme::textSmall, Theme::textMuted());
        caption.setBold(true);
        auto& valor = *Ui::label(caption.object(), "valor[" + std::to_string(i) + "]",
            { { 0, 0 }, { 1, 0 }, { 0, -32 }, { 0, 56 }, { 0.5f, 0.5f } }, "", Theme::textLarge,
            Theme::text(), Label::Align::Left)
                           .get<Label>();
        valor.setElide(true);
    }

    // A block: its caption row under the header panel, and under that the container of its rows.
    void bloque(Object& pagina, int id, Rect donde)
    {
        auto& ancla = pagina.addChild("Bloque[" + std::to_string(id) + "]", donde);
        auto& cabecera
            = ancla.addChild("HeaderPanel[" + std::to_string(id) + "]", Rect::anchored(0, 1, 0, 0, 0, 0));
        auto& marco = cabecera.addChild("cabecera[" + std::to_string(id) + "]", Rect::fill());
        auto& fila = Ui::panel(marco, "filaCabecera[" + std::to_string(id) + "]",
            { { 0, 1 }, { 0, 1 }, { 0, -60 }, { 300, h * u }, { 0, 1 } }, Theme::header(), 10);
        // The two leading children: the row's rule and the place of the row labels.
        Ui::panel(fila, "filaCabeceraLinea", { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 2 }, { 0.5f, 0.5f } },
            Theme::primary(), 0);
        fila.addChild("filaCabeceraEtiquetas", columnaTabla(0));
        for (int k = 0; k < 4; ++k) {
            auto name = "Headers[" + std::to_string(id) + "][" + std::to_string(k) + "]";
            Ui::label(fila, name, cabeceraTabla(k), "", Theme::textSmall, Theme::onPrimary());
        }
        auto& titulo = *Ui::label(fila, "tituloBloque[" + std::to_string(id) + "]",
            { { 0, 1 }, { 1, 1 }, { 0, 34 }, { 0, 52 }, { 0.5f, 0.5f } }, "", Theme::textLarge, Theme::text(),
            Label::Align::Left)
                            .get<Label>();
        titulo.setBold(true);
        pantalla.HeaderPanel[id] = &cabecera;
        auto& filas = ancla.addChild("VariablesPanel[" + std::to_string(id) + "]",
            { { 0, 1 }, { 0, 1 }, { 0, -60 - h * u }, { 372.5f * u, 30 * u }, { 0, 1 } });
        pantalla.VariablesPanel[id] = &filas;
    }
};

// A block row spans its container, which the block makes as wide as its caption row.
Object& plantillaFila(Object& parent, std::string const& name, std::string const& prefix)
{
    auto& fila = Ui::panel(
        parent, name, { { 0, 1 }, { 1, 1 }, { 0, 0 }, { 0, 30 * u }, { 0.5f, 1 } }, Theme::surface(), 0);
    for (int k = 0; k < 4; ++k) {
        auto& l = *Ui::label(
            fila, prefix + "[" + std::to_string(k) + "]", columnaTabla(k), "", Theme::textBody, Theme::text())
                       .get<Label>();
        l.setBold(true);
    }
    return fila;
}

} // namespace

void ResultsScene::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    (void)nav;
    auto& canvas = root.addChild("Canvas");
    auto& pantalla = canvas.add<SResultados>();
    pantalla.texts.assign(numeroTextos, nullptr);
    Constructor c { pantalla };

    Ui::panel(canvas, "Fondo", Rect::fill(), Theme::background(), 0);

    // The header: back to the patient list, the title, the session selector, the start screen.
    auto cabecera = Encabezado::build(canvas, "bAtras", "texts[0]");
    c.texto(cabecera.titulo->object(), 0);
    // A title longer than its place is drawn smaller, beside the session selector.
    cabecera.titulo->object().setRect(Rect::anchored(0, 0.5f, 290 + 160, 0, 320, 90));
    cabecera.atras->get<Button>()->onPress("bAtras", [&pantalla] { pantalla.bAtras(); });
    c.texto(*cabecera.atras->children().front(), 10);
    auto& inicio = c.boton(*cabecera.barra, "bInicio", 19,
        Rect::anchored(1, 0.5f, -48 - 110, 0, 220, Theme::minTouch), Button::Style::Secondary);
    inicio.get<Button>()->onPress("bInicio", [&pantalla] { pantalla.bInicio(); });
    // The selector is wide enough for a session's date, time and arm in either language.
    c.etiqueta(*cabecera.barra, 6, Rect::anchored(1, 0.5f, -48 - 220 - 24 - 580 - 12 - 60, 0, 120, 60),
        Theme::textBody, Theme::textMuted(), Label::Align::Right);
    auto& selector = Ui::dropdown(
        *cabecera.barra, "dSesiones", Rect::anchored(1, 0.5f, -48 - 220 - 24 - 290, 0, 580, Theme::minTouch));
    pantalla.dSesiones = selector.get<Dropdown>();
    pantalla.dSesiones->setTextSize(Theme::textMinimum);
    pantalla.dSesiones->onValueChanged("dropDownSelect", [&pantalla](int i) { pantalla.dropDownSelect(i); });

    // The tabs, with the picture of the shown one at the right.
    // A tab's caption names two exercises in up to two lines of the smallest size.
    float const anchoPestana = 352;
    for (int i = 0; i < 4; ++i) {
        float x = 48 + anchoPestana / 2 + i * (anchoPestana + 12);
        auto& b = c.boton(canvas, "titles[" + std::to_string(i) + "]", 2 + i,
            Rect::centered(x, 900, anchoPestana, Theme::buttonHeight), Button::Style::Custom);
        auto* leyenda = b.children().front()->get<Label>();
        leyenda->setColor(Theme::onPrimary());
        leyenda->setFontSize(Theme::textMinimum);
        leyenda->setBold(false);
        leyenda->object().setRect({ { 0, 0 }, { 1, 1 }, { 0, 0 }, { -24, -8 }, { 0.5f, 0.5f } });
        b.get<Button>()->onPress(
            "ChangePanel", [&pantalla, i] { pantalla.ChangePanel(i); }, std::to_string(i));
        pantalla.titles[i] = b.get<Button>();
    }
    auto& marca = Ui::panel(canvas, "marcaPestana",
        Rect::centered(48 + anchoPestana / 2, 850, anchoPestana, 8), Theme::header(), 4);
    pantalla.marcaPestana = &marca;
    auto& dibujo = Ui::image(canvas, "panelImage", Rect::centered(1620 - 48 - 40, 900, 80, 88), "");
    pantalla.panelImage = dibujo.get<Image>();
    pantalla.panelsSprites = { "previews/mano_derecha.png", "previews/tapping_0.png", "previews/pinza_0.png",
        "previews/grafo_0.png" };

    // The pages. A tab capture takes the area between the two markers.
    auto& paginas = canvas.addChild("Paginas", areaPaginas);
    for (int i = 0; i < 4; ++i) {
        auto& pagina
            = Ui::panel(paginas, "panelsGO[" + std::to_string(i) + "]", Rect::fill(), Theme::surface(), 24);
        pagina.get<Panel>()->setShadow(true);
        // A page is painted when it changes, and the tab captures of the report take it
        // as the frame painted it.
        pagina.add<CachedLayer>();
        pantalla.panelsGO[i] = &pagina;
    }
    pantalla.screenshotLimits[0] = &canvas.addChild("screenshotLimits[0]",
        Rect::centered(areaPaginas.position.x - areaPaginas.size.x / 2,
            areaPaginas.position.y - areaPaginas.size.y / 2, 0, 0));
    pantalla.screenshotLimits[1] = &canvas.addChild("screenshotLimits[1]",
        Rect::centered(areaPaginas.position.x + areaPaginas.size.x / 2,
            areaPaginas.position.y + areaPaginas.size.y / 2, 0, 0));

    // Tab 0, the patient page: the patient's data on the left, the observations on the right.
    auto& paciente = *pantalla.panelsGO[0];
    for (int i = 11; i <= 15; ++i)
        c.campo(paciente, i, 56, -70 - 118 * (i - 11), 660);
    // The arm assessed, under the session's observations.
    c.campo(paciente, 22, 800, -570, 700);
    c.etiqueta(
         paciente, 16, Rect::anchored(0, 1, 800 + 350, -70, 700, 36), Theme::textSmall, Theme::textMuted())
        .setBold(true);
    auto& notas = Ui::panel(paciente, "notasPaciente", Rect::anchored(0, 1, 800 + 350, -112 - 110, 700, 220),
        Theme::background(), 14);
    auto& propias = Ui::label(
        notas, "observations", Rect::fill(18), "", Theme::textBody, Theme::text(), Label::Align::Left);
    pantalla.observations = propias.get<Label>();
    pantalla.observations->setVAlign(Label::VAlign::Top);
    c.etiqueta(
         paciente, 17, Rect::anchored(0, 1, 800 + 350, -384, 700, 36), Theme::textSmall, Theme::textMuted())
        .setBold(true);
    auto& campo = Ui::inputField(
        paciente, "ifObservaciones", Rect::anchored(0, 1, 800 + 350, -384 - 42 - 50, 700, 100));
    campo.add<OpenMobileKeyboard>();
    c.texto(*campo.children().front(), 21);
    pantalla.ifObservaciones = campo.get<InputField>();
    pantalla.ifObservaciones->setCharacterLimit(2000);
    pantalla.ifObservaciones->onValueChanged("inputFieldObservacionest",
        [&pantalla](std::string const& t) { pantalla.inputFieldObservacionest(t); });

    // Tabs 1 to 3: two blocks each. The drawings of the graphomotor test go beside its
    // block on tab 3, in VisorDibujos.
    auto pareja = [&](int pagina, int a, int b, float anchoA, float anchoB, float hueco) {
        float const x = (areaPaginas.size.x - (anchoA + hueco + anchoB) * u) / 2;
        c.bloque(*pantalla.panelsGO[pagina], a, Rect::anchored(0, 1, x, -20, 0, 0));
        c.bloque(*pantalla.panelsGO[pagina], b, Rect::anchored(0, 1, x + (anchoA + hueco) * u, -20, 0, 0));
    };
    pareja(1, 0, 1, 192.5f, 282.5f, 60);
    pareja(2, 2, 3, 372.5f, 282.5f, 30);
    c.bloque(*pantalla.panelsGO[3], 4, Rect::anchored(0, 1, 40, -4, 0, 0));
    c.bloque(*pantalla.panelsGO[3], 5, Rect::anchored(0, 1, 40, -4 - 60 - h * u - 4 * 30 * u - 6, 0, 0));
    auto& visor
        = pantalla.panelsGO[3]->addChild("VisorDibujos", Rect::anchored(1, 0.5f, -40 - 430, 0, 860, 620));
    visor.setActive(false);
    pantalla.rowTemplate = &plantillaFila;

    // Under the blocks of tabs 1 to 3, the warnings of their flagged runs; on the drawing
    // tab they stand under the drawings, which give them the room their lines need
    // (SResultados::repartirPaginaDibujos).
    for (int p = 1; p < 4; ++p) {
        // On the last page the blocks fill the left side to the bottom: the line goes under
        // the drawings instead.
        Rect const donde = p == 3 ? Rect::anchored(1, 0, -40 - 430, 2 + 16, 860, 32)
                                  : Rect::anchored(0, 0, 56 + 722, 24 + 84, 1444, 168);
        pantalla.avisosCalidad[p]
            = &pantalla.panelsGO[p]->addChild("avisosCalidad[" + std::to_string(p) + "]", donde);
        pantalla.avisosCalidad[p]->setActive(false);
    }

    // The bar of exports: the CSV, the workbook, the touches, the report and sharing (bound
    // and shown by the report's components), the saved path and the notice of a failed export.
    auto& exportar = c.boton(canvas, "bExportar", 7,
        Rect::anchored(0, 0, 48 + 90, 70, 180, Theme::buttonHeight), Button::Style::Primary);
    exportar.get<Button>()->onPress("printCsvDudodation", [&pantalla] { pantalla.printCsvDudodation(); });
    auto& libro = c.boton(canvas, "bExportWorkbook", 23,
        Rect::anchored(0, 0, 240 + 95, 70, 190, Theme::buttonHeight), Button::Style::Secondary);
    libro.get<Button>()->onPress("printWorkbook", [&pantalla] { pantalla.printWorkbook(); });
    auto& toques
        = Ui::button(canvas, "bExportTouches", Rect::anchored(0, 0, 442 + 105, 70, 210, Theme::buttonHeight),
            "", Button::Style::Secondary, Theme::textBody);
    toques.get<Button>()->onPress("printTouches", [&pantalla] { pantalla.printTouches(); });
    if (auto* estado = EstadoJuego::estadoJuego)
        toques.children().front()->get<Label>()->setText(Text::part(estado->sCalidadDatos, ';', 30));
    auto& informe = c.boton(canvas, "buttonPrintDudodation", 8,
        Rect::anchored(0, 0, 664 + 95, 70, 190, Theme::buttonHeight), Button::Style::Secondary);
    informe.setActive(false);
    auto& compartir = c.boton(canvas, "bCompartir", 9,
        Rect::anchored(0, 0, 860 + 86, 70, 172, Theme::buttonHeight), Button::Style::Secondary);
    compartir.setActive(false);
    // The bar's buttons are narrow for their captions in Spanish: a caption may take two
    // lines of the smallest size.
    for (auto* boton : { &exportar, &libro, &toques, &informe, &compartir })
        boton->children().front()->setRect({ { 0, 0 }, { 1, 1 }, { 0, 0 }, { -20, -8 }, { 0.5f, 0.5f } });
    auto& abrirPdf
        = Ui::button(canvas, "pdfButton", Rect::anchored(1, 0, -48 - 40, 70, 80, Theme::buttonHeight), "",
            Button::Style::Quiet, Theme::textBody);
    pantalla.pdfButton = &abrirPdf;

    auto& progreso
        = Ui::button(canvas, "bProgress", Rect::anchored(0, 0, 1038 + 85, 70, 170, Theme::buttonHeight), "",
            Button::Style::Secondary, Theme::textBody);
    progreso.get<Button>()->onPress("bProgress", [&pantalla] { pantalla.bProgress(); });
    progreso.children().front()->setRect({ { 0, 0 }, { 1, 1 }, { 0, 0 }, { -20, -8 }, { 0.5f, 0.5f } });
    if (auto* estado = EstadoJuego::estadoJuego)
        progreso.children().front()->get<Label>()->setText(Text::part(estado->sProgreso, ';', 1));

    Rect const zonaRuta = Rect::anchored(0, 0, 1220 + 130, 70, 260, 96);
    auto& ruta = Ui::label(
        canvas, "rutaGuardada", zonaRuta, "", Theme::textSmall, Theme::textMuted(), Label::Align::Left);
    ruta.get<Label>()->setWrap(true);
    ruta.get<Label>()->setMayCut(true);
    pantalla.resultsParent[9] = &ruta;
    // A failed export's notice stands above the bar, wide enough for its reason whole, over
    // the page's corner; its tint is opaque so that nothing of the page shows through.
    auto& aviso
        = Ui::panel(canvas, "avisoExportacion", Rect::anchored(1, 0, -48 - 380, 70 + 44 + 16 + 62, 760, 124),
            Theme::danger().withAlpha(0.1f).over(Theme::background()), 14);
    aviso.setActive(false);
    auto& textoAviso = c.etiqueta(aviso, 20, Rect::fill(10), Theme::textSmall, Theme::danger());
    pantalla.avisoExportacion = &aviso;
    // Each export puts its own words of why here; the name is the notice's own.
    pantalla.avisoExportacionTexto = &textoAviso;

    ReportControls::addTo(canvas, pantalla);
}
