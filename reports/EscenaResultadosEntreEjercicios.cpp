#include "reports/EscenaResultadosEntreEjercicios.h"

#include "flow/CambioEscena.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Ui.h"
#include "reports/sResultadosEntreEjercicios.h"
#include "screens/SessionNavigation.h"

using namespace Platform;

namespace {

constexpr float u = sResultadosEntreEjercicios::unidadTabla;
constexpr int textosFijos = 18;

// Column k of a table, measured from the left end of its caption bar: a padding of
// 4.5 + 12.5, then columns 78 wide with 12.5 between them.
Rect columnaTabla(int k)
{
    return { { 0, 0.5f }, { 0, 0.5f }, { (56 + 90.5f * k) * u, 0 }, { 78 * u, 30 * u }, { 0.5f, 0.5f } };
}

// A caption over column k: a little wider than the column and as tall as the bar, for up
// to three lines at the smallest text size.
Rect cabeceraTabla(int k)
{
    return { { 0, 0 }, { 0, 1 }, { (56 + 90.5f * k) * u, 0 }, { 90 * u, -2 * u }, { 0.5f, 0.5f } };
}

Object& tarjeta(Object& parent, std::string name, Rect rect)
{
    auto& card = Ui::panel(parent, std::move(name), rect, Theme::surface(), 24);
    card.get<Panel>()->setShadow(true);
    return card;
}

struct Constructor {
    sResultadosEntreEjercicios& hub;
    CambioEscena& nav;

    Label& texto(
        Object& parent, int i, Rect rect, float size, Color color, Label::Align align = Label::Align::Left)
    {
        auto& o = Ui::label(parent, "t_text[" + std::to_string(i) + "]", rect, "", size, color, align);
        hub.t_text[i] = o.get<Label>();
        return *hub.t_text[i];
    }

    Object& boton(Object& parent, std::string name, int i, Rect rect, Button::Style style)
    {
        auto& b = Ui::button(parent, std::move(name), rect, "", style, Theme::textBody);
        auto& caption = *b.children().front();
        caption.setName("t_text[" + std::to_string(i) + "]");
        hub.t_text[i] = caption.get<Label>();
        return b;
    }

    void alHub(Object& button, std::string const& handler)
    {
        button.get<Button>()->onPress(handler, [w = hub.weak<sResultadosEntreEjercicios>(), handler] {
            if (auto* h = w.get())
                h->callMethod(handler);
        });
    }

    // A caption bar with its caption labels, and the container of the rows under it.
    void tabla(Object& card, std::string const& sufijo, Rect donde, int captions)
    {
        bool const rep = sufijo == "Rep";
        auto& ancla = card.addChild("Tabla" + sufijo, donde);
        auto& barra = Ui::panel(ancla, "Header" + sufijo + "Panel",
            Rect::anchored(0.5f, 1, 0, 0, 100, sResultadosEntreEjercicios::alturaCabecera * u),
            Theme::header(), 10);
        for (int k = 0; k < captions; ++k) {
            auto name = std::string(rep ? "headerRepText[" : "headerText[") + std::to_string(k) + "]";
            auto& l = *Ui::label(barra, name, cabeceraTabla(k), "", Theme::textSmall, Theme::onPrimary())
                           .get<Label>();
            (rep ? hub.headerRepText[k] : hub.headerText[k]) = &l;
        }
        auto& filas = ancla.addChild("VariablesPanel" + sufijo, Rect::anchored(0.5f, 1, 0, 0, 100, 150 * u));
        (rep ? hub.HeaderRepPanel : hub.HeaderPanel) = &barra;
        (rep ? hub.VariablesPanelRep : hub.VariablesPanel) = &filas;
    }
};

} // namespace

void EscenaResultadosEntreEjercicios::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    auto& screen = root.addChild("Canvas");
    auto& hub = screen.add<sResultadosEntreEjercicios>();
    hub.t_text.assign(textosFijos, nullptr);
    Constructor c { hub, nav };

    auto& parent = screen.addChild("ParentPanel");
    parent.setActive(false);
    hub.ParentPanel = &parent;

    auto& cabecera = Ui::panel(parent, "cabecera",
        { { 0, 1 }, { 1, 1 }, { 0, -60 }, { 0, 120 }, { 0.5f, 0.5f } }, Theme::header(), 0);
    // The title ends where the patient's name begins, so that the two never overprint:
    // a long title wraps and shrinks within its place, a long name is cut with an ellipsis.
    auto& title = Ui::label(cabecera, "title",
        { { 0, 0 }, { 0, 1 }, { Theme::margin + 270, 0 }, { 540, -12 }, { 0.5f, 0.5f } }, "",
        Theme::textHeading, Theme::onPrimary(), Label::Align::Left);
    hub.title = title.get<Label>();
    hub.title->setBold(true);
    auto& volver = SessionNavigation::botonPacientes(cabecera);
    c.alHub(volver, "PreguntarSalida");
    hub.botonVolver = volver.get<Button>();
    // Whose session this is, so that the clinician can see it at every step.
    auto& paciente
        = Ui::label(cabecera, "tPaciente", Rect::anchored(1, 0.5f, -48 - 280 - 24 - 330, 0, 660, 90), "",
            Theme::textBody, Theme::onPrimary(), Label::Align::Right);
    hub.tPaciente = paciente.get<Label>();
    hub.tPaciente->setElide(true);

    // The saved repetitions: heading, caption bar, rows, and deleting them.
    auto& medias = tarjeta(parent, "TarjetaMedias", Rect::centered(468, 568, 840, 736));
    // The heading leaves the top right corner to deleting every saved repetition.
    c.texto(medias, 0, Rect::anchored(0, 1, 28 + 220, -48, 440, 56), Theme::textLarge, Theme::text())
        .setBold(true);
    c.tabla(medias, "", Rect::anchored(0.5f, 1, 309, -80, 0, 0), 4);
    hub.rowTemplate = [](Object& parent, std::string const& name, std::string const& prefix) -> Object& {
        auto& fila = Ui::panel(parent, name,
            { { 0, 1 }, { 1, 1 }, { 0, -15 * u }, { 0, 30 * u }, { 0.5f, 0.5f } }, Theme::surface(), 0);
        for (int k = 0; k < 4; ++k) {
            auto& l = *Ui::label(fila, prefix + "[" + std::to_string(k) + "]", columnaTabla(k), "",
                Theme::textBody, Theme::text())
                           .get<Label>();
            l.setBold(true);
        }
        return fila;
    };

    // The chart of the latest repetitions, and in its place the repetition just made.
    Rect const derecha = Rect::centered(1242, 568, 660, 736);
    auto& grafico = tarjeta(parent, "chart", derecha);
    hub.chart = &grafico;
    c.texto(grafico, 11, Rect::anchored(0.5f, 1, 0, -48, 604, 56), Theme::textLarge, Theme::text())
        .setBold(true);
    auto& lienzo
        = grafico.addChild("chartData", { { 0, 0 }, { 1, 1 }, { 0, -36 }, { -56, -128 }, { 0.5f, 0.5f } });
    hub.chartData = &lienzo.add<Chart>();
    auto& vacio = grafico.addChild("graficoVacio", Rect::anchored(0.5f, 0.5f, 0, 20, 560, 80));
    hub.graficoVacio = &vacio;
    c.texto(vacio, 17, Rect::fill(), Theme::textBody, Theme::textMuted(), Label::Align::Center);

    auto& pendiente = tarjeta(parent, "LastRepParent", derecha);
    pendiente.setActive(false);
    hub.LastRepParent = &pendiente;
    c.texto(pendiente, 1, Rect::anchored(0.5f, 1, 0, -48, 604, 56), Theme::textLarge, Theme::text())
        .setBold(true);
    c.tabla(pendiente, "Rep", Rect::anchored(0.5f, 1, 293, -30, 0, 0), 3);
    // The question, and in its place the notice when saving failed.
    c.texto(pendiente, 2, Rect::anchored(0.5f, 0, 0, 196, 604, 72), Theme::textBody, Theme::text(),
        Label::Align::Center);
    // Above the question, the warning of a repetition whose numbers may not be what they seem,
    // in one line under the rows of four fingers.
    hub.avisoNueva = &pendiente.addChild("avisoNueva", Rect::anchored(0.5f, 0, 0, 236 + 20, 604, 40));
    hub.avisoNueva->setActive(false);
    auto& aviso = Ui::panel(pendiente, "avisoGuardado", Rect::anchored(0.5f, 0, 0, 196, 612, 104),
        Theme::danger().withAlpha(0.1f), 14);
    aviso.setActive(false);
    hub.avisoGuardado = &aviso;
    c.texto(aviso, 16, Rect::fill(14), Theme::textSmall, Theme::danger(), Label::Align::Center);
    auto& rechazar = c.boton(pendiente, "Decline", 4,
        Rect::anchored(0.5f, 0, -156, 72, 288, Theme::buttonHeight), Button::Style::Secondary);
    c.alHub(rechazar, "Decline");
    hub.botonDescartar = rechazar.get<Button>();
    auto& aceptar = c.boton(pendiente, "Accept", 3,
        Rect::anchored(0.5f, 0, 156, 72, 288, Theme::buttonHeight), Button::Style::Primary);
    c.alHub(aceptar, "Accept");
    hub.botonAceptar = aceptar.get<Button>();

    // The navigation along the bottom, in the order of sceneButtons.
    auto& terminar = c.boton(parent, "sceneButtons[0]", 5,
        Rect::anchored(0, 0, 208, 96, 320, Theme::buttonHeight), Button::Style::Quiet);
    nav.bindButton(terminar, "IrAResultado");
    auto& empezar = c.boton(parent, "sceneButtons[1]", 7,
        Rect::anchored(1, 0, -48 - 340 - 24 - 150, 96, 300, Theme::buttonHeight), Button::Style::Primary);
    nav.bindButton(empezar, "RepetirEjercicio");
    auto& siguiente = c.boton(parent, "sceneButtons[2]", 8,
        Rect::anchored(1, 0, -48 - 170, 96, 340, Theme::buttonHeight), Button::Style::Primary);
    nav.bindButton(siguiente, "Next");
    auto& saltar = c.boton(parent, "sceneButtons[3]", 9,
        Rect::anchored(1, 0, -48 - 340 - 24 - 300 - 24 - 150, 96, 300, Theme::buttonHeight),
        Button::Style::Secondary);
    c.alHub(saltar, "Skip");
    auto& borrar = c.boton(medias, "sceneButtons[4]", 10,
        Rect::anchored(1, 1, -28 - 150, -48, 300, Theme::minTouch), Button::Style::Secondary);
    // Each saved repetition under the means, with a delete of its own; the hub places it.
    auto& guardadas = Ui::scrollList(medias, "listaGuardadas", Rect::anchored(0.5f, 0, 0, 200, 784, 300), 8);
    hub.listaGuardadas = guardadas.get<ScrollList>();
    c.alHub(borrar, "PreguntarBorrado");
    for (auto* b : { &terminar, &empezar, &siguiente, &saltar, &borrar })
        hub.sceneButtons.push_back(b->get<Button>());

    // Deleting every saved repetition asks once; the layer keeps presses from the screen.
    auto& capa = Ui::panel(screen, "confirmarBorrado", Rect::fill(), Theme::header().withAlpha(0.55f), 0);
    capa.get<Panel>()->setBlocksPresses(true);
    capa.setActive(false);
    hub.confirmarBorrado = &capa;
    auto& dialogo = tarjeta(capa, "confirmarBorradoTarjeta", Rect::anchored(0.5f, 0.5f, 0, 0, 720, 380));
    hub.preguntaBorrado = &c.texto(dialogo, 13, Rect::anchored(0.5f, 1, 0, -110, 620, 150), Theme::textLarge,
        Theme::text(), Label::Align::Center);
    auto& cancelar = c.boton(dialogo, "CancelarBorrado", 15,
        Rect::anchored(0.5f, 0, -160, 80, 290, Theme::buttonHeight), Button::Style::Secondary);
    c.alHub(cancelar, "CancelarBorrado");
    auto& confirmar = c.boton(dialogo, "DeleteData", 14,
        Rect::anchored(0.5f, 0, 160, 80, 290, Theme::buttonHeight), Button::Style::Danger);
    c.alHub(confirmar, "DeleteData");

    // Leaving with a measured repetition still pending asks once, in the same way.
    auto& salida = Ui::panel(screen, "confirmarSalida", Rect::fill(), Theme::header().withAlpha(0.55f), 0);
    salida.get<Panel>()->setBlocksPresses(true);
    salida.setActive(false);
    hub.confirmarSalida = &salida;
    auto& pregunta = tarjeta(salida, "confirmarSalidaTarjeta", Rect::anchored(0.5f, 0.5f, 0, 0, 760, 400));
    Ui::label(pregunta, "preguntaSalida", Rect::anchored(0.5f, 1, 0, -120, 660, 170),
        SessionNavigation::texto(SessionNavigation::PreguntaPendiente), Theme::textLarge, Theme::text(),
        Label::Align::Center);
    auto& quedarse
        = Ui::button(pregunta, "CancelarSalida", Rect::anchored(0.5f, 0, -180, 80, 320, Theme::buttonHeight),
            SessionNavigation::texto(SessionNavigation::Quedarse), Button::Style::Primary, Theme::textBody);
    c.alHub(quedarse, "CancelarSalida");
    auto& salir = Ui::button(pregunta, "ConfirmarSalida",
        Rect::anchored(0.5f, 0, 180, 80, 320, Theme::buttonHeight),
        SessionNavigation::texto(SessionNavigation::SalirYPerder), Button::Style::Danger, Theme::textBody);
    c.alHub(salir, "ConfirmarSalida");
}
