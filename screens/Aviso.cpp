/*
 * Builds a card in the theme's danger colour, hidden until someone activates it. The caller gets
 * the card as the return value and its message label through texto, so it sets the words first and
 * then shows the card. Closing only deactivates the card, so the same one serves for the next
 * message.
 */
#include "screens/Aviso.h"

#include "platform/ui/Ui.h"

using namespace Platform;

Object& Aviso::build(Object& parent, std::string const& nombre, Rect rect, Label** texto)
{
    auto& aviso = Ui::panel(
        parent, nombre, rect, Color { Theme::danger().r, Theme::danger().g, Theme::danger().b, 0.09f });
    aviso.get<Panel>()->setBorder(Theme::danger().withAlpha(0.55f), 2);
    // A bar at the left edge marks the card as a warning at a glance.
    Ui::panel(aviso, nombre + "Marca", { { 0, 0 }, { 0, 1 }, { 5, 0 }, { 10, -16 }, { 0.5f, 0.5f } },
        Theme::danger(), 5);
    auto& mensaje = Ui::label(aviso, nombre + "Texto",
        { { 0, 0 }, { 1, 1 }, { -34, 0 }, { -120, -12 }, { 0.5f, 0.5f } }, "", Theme::textSmall + 2,
        Theme::danger(), Label::Align::Left);
    *texto = mensaje.get<Label>();
    auto& cerrar = Ui::button(aviso, "OcultarAviso(" + nombre + ")",
        Rect::anchored(1, 0.5f, -44, 0, Theme::minTouch, Theme::minTouch), "\u00d7", Button::Style::Quiet,
        Theme::textHeading);
    cerrar.get<Button>()->onPress(
        "OcultarAviso", [&aviso] { aviso.setActive(false); }, nombre);
    aviso.setActive(false);
    return aviso;
}
