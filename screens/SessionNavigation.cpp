/*
 * Supplies what the session screens share: pieces of the dictionary text, a title-bar button, and
 * the group's address with the rich text that links to it. The texts are read from EstadoJuego at
 * each call, so they follow the current language, and a missing EstadoJuego gives "" instead of
 * failing. An empty address means that no link is wanted.
 */
#include "screens/SessionNavigation.h"

#include "core/EstadoJuego.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"

using namespace Platform;

std::string SessionNavigation::texto(Parte parte)
{
    auto* estado = EstadoJuego::estadoJuego;
    return estado ? Text::part(estado->sNavegacion, ';', parte) : std::string {};
}

std::string SessionNavigation::pacienteYBrazo()
{
    // With arm "D" the result is the name, a dot and part 4 of sSelectGame; with "I" it is part 5.
    // Another arm value, or a part that is empty, leaves the name alone.
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || estado->usuarioActual.nombre.empty())
        return {};
    auto const& paciente = estado->usuarioActual;
    // The arm's words are those of the buttons that chose it.
    int parte = paciente.brazo == "D" ? 4 : paciente.brazo == "I" ? 5 : -1;
    std::string brazo = parte < 0 ? std::string {} : Text::part(estado->sSelectGame, ';', parte);
    return brazo.empty() ? paciente.nombre : paciente.nombre + "  ·  " + brazo;
}

Object& SessionNavigation::botonPacientes(Object& barra)
{
    auto& boton
        = Ui::button(barra, "VolverAPacientes", Rect::anchored(1, 0.5f, -48 - 140, 0, 280, Theme::minTouch),
            texto(Pacientes), Button::Style::Custom, Theme::textBody);
    boton.get<Button>()->setColor(Theme::onPrimary().withAlpha(0.14f));
    boton.getInChildren<Label>()->setColor(Theme::onPrimary());
    return boton;
}

std::string SessionNavigation::direccionDelGrupo(Services& services)
{
    auto direccion = services.settings().getString("logoUrl", "");
    // A setting of nothing but blanks counts as not set; other text is returned as stored.
    bool enBlanco = direccion.find_first_not_of(" \t\r\n") == std::string::npos;
    return enBlanco ? std::string {} : direccion;
}

std::string SessionNavigation::conEnlace(std::string const& texto, std::string const& direccion)
{
    // The address goes inside an attribute, so what would end it or open markup is escaped.
    std::string escapada;
    for (char c : direccion) {
        switch (c) {
        case '&':
            escapada += "&amp;";
            break;
        case '"':
            escapada += "&quot;";
            break;
        case '<':
            escapada += "&lt;";
            break;
        case '>':
            escapada += "&gt;";
            break;
        default:
            escapada += c;
        }
    }
    std::string const abre = "href=\"";
    std::string resultado;
    size_t desde = 0;
    for (;;) {
        // Each round copies up to and including the opening quote, adds the escaped address and
        // resumes at the closing quote, so the old address is dropped. Without another complete
        // href the rest is copied unchanged.
        size_t inicio = texto.find(abre, desde);
        size_t fin = inicio == std::string::npos ? inicio : texto.find('"', inicio + abre.size());
        if (fin == std::string::npos) {
            resultado += texto.substr(desde);
            return resultado;
        }
        resultado += texto.substr(desde, inicio + abre.size() - desde) + escapada;
        desde = fin;
    }
}
