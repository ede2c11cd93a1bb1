/*
 * Builds an exercise's instruction scene and fills it from the dictionary texts held by
 * EstadoJuego. buildScene() creates empty labels and buttons and stores pointers to them in the
 * component; start() then calls CambiarTextos(), which puts the words in. The exercise id, 0 to 5,
 * selects both the text and the navigation handler of the start button. Navigation goes through
 * the CambioEscena on the root, for the buttons as for the back key.
 */
#include "screens/CambioTextosEjercicios.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/SessionNavigation.h"

using namespace Platform;

namespace {

// The pointer refers into estado, so no text is copied and it holds only as long as estado does.
// An id outside 0 to 5 gives null.
std::string const* textoDelEjercicio(EstadoJuego const& estado, int id)
{
    switch (id) {
    case 0:
        return &estado.sTapping;
    case 1:
        return &estado.sMovAnal;
    case 2:
        return &estado.sPinza;
    case 3:
        return &estado.sExtension;
    case 4:
        return &estado.sGrafo;
    case 5:
        return &estado.sPurdue;
    default:
        return nullptr;
    }
}

} // namespace

char const* CambioTextosEjercicios::handlerDeInicio(int idEjercicio)
{
    // The order follows the ids in textoDelEjercicio(); a new exercise needs an entry in both and
    // a higher bound below.
    char const* const handlers[] = { "InicioTestTap", "InicioTestMovAnal", "InicioTestPinza", "InicioTestExt",
        "InicioTestM", "InicioTestPurdue" };
    return idEjercicio >= 0 && idEjercicio < 6 ? handlers[idEjercicio] : nullptr;
}

void CambioTextosEjercicios::start()
{
    CambiarTextos();
}

void CambioTextosEjercicios::update(float)
{
    if (navegacion && engine().backKeyWentDown())
        navegacion->VolverAPacientes();
}

void CambioTextosEjercicios::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (estado) {
        if (auto const* texto = textoDelEjercicio(*estado, idEjercicio))
            valores = Text::split(*texto, ';');
    }
    // A short text is logged but does not stop the scene: each label below is filled only if its
    // part exists.
    if (valores.size() < 2) {
        Log::line("CambioTextosEjercicios: the texts of exercise " + std::to_string(idEjercicio) + " have "
            + std::to_string(valores.size()) + " part(s); the title and the last part but one need two");
    }
    if (textos[0] && !valores.empty())
        textos[0]->setText(valores.front());
    // Counted from the end, so parts may be added in the middle: of five parts this takes index 3.
    if (textos[1] && valores.size() >= 2)
        textos[1]->setText(valores[valores.size() - 2]);
    // The button captions come from another dictionary entry, by position, so its parts 34 and 36
    // must keep their places.
    if (botonEmpezar && estado)
        botonEmpezar->setText(Text::part(estado->sResultadosEntreEjercicios, ';', 34));
    if (botonSaltar && estado)
        botonSaltar->setText(Text::part(estado->sResultadosEntreEjercicios, ';', 36));
}

void CambioTextosEjercicios::buildScene(Object& root, int idEjercicio)
{
    auto& nav = CambioEscena::addTo(root);
    auto& screen = root.addChild("Canvas");
    auto& textosEjercicio = screen.add<CambioTextosEjercicios>();
    // CambiarTextos() chooses the text by this id; the default of -1 would find none.
    textosEjercicio.idEjercicio = idEjercicio;
    textosEjercicio.navegacion = &nav;

    auto& cabecera = Ui::panel(screen, "cabecera",
        { { 0, 1 }, { 1, 1 }, { 0, -60 }, { 0, 120 }, { 0.5f, 0.5f } }, Theme::header(), 0);
    auto& title
        = Ui::label(cabecera, "textos[0]", { { 0, 0 }, { 1, 1 }, { 0, 0 }, { -96, 0 }, { 0.5f, 0.5f } }, "",
            Theme::textHeading, Theme::onPrimary(), Label::Align::Left);
    textosEjercicio.textos[0] = title.get<Label>();
    textosEjercicio.textos[0]->setBold(true);
    // Nothing is measured yet here, so the way back asks nothing.
    nav.bindButton(SessionNavigation::botonPacientes(cabecera), "VolverAPacientes");

    // What the patient will do, on a card with an accent stripe.
    auto& tarjeta
        = Ui::panel(screen, "tarjeta", Rect::anchored(0.5f, 0.5f, 0, 40, 1200, 480), Theme::surface(), 28);
    tarjeta.get<Panel>()->setShadow(true);
    Ui::panel(tarjeta, "acento", Rect::anchored(0, 0.5f, 60, 0, 16, 320), Theme::primary(), 8);
    auto& instrucciones = Ui::label(tarjeta, "textos[1]", Rect::anchored(0.5f, 0.5f, 30, 0, 1000, 380), "",
        Theme::textHeading, Theme::text(), Label::Align::Left);
    textosEjercicio.textos[1] = instrucciones.get<Label>();

    // An id without a handler gets no start button, and botonEmpezar stays null, which
    // CambiarTextos() allows for.
    if (char const* handler = handlerDeInicio(idEjercicio)) {
        auto& empezar = Ui::button(screen, handler, Rect::anchored(0.5f, 0, 0, 150, 560, 120), "",
            Button::Style::Primary, Theme::textHeading);
        textosEjercicio.botonEmpezar = empezar.getInChildren<Label>();
        nav.bindButton(empezar, handler);
    }
    // The x is the button's centre: a margin of 48 plus half of the width 360.
    auto& saltar
        = Ui::button(screen, "PasarEjercicio", Rect::anchored(0, 0, 48 + 180, 150, 360, Theme::buttonHeight),
            "", Button::Style::Quiet, Theme::textLarge);
    textosEjercicio.botonSaltar = saltar.getInChildren<Label>();
    nav.bindButton(saltar, "PasarEjercicio");
}
