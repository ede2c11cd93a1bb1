/*
 * Lays out a full-width bar fixed to the top edge and returns its parts. The button and title are
 * created without text, so the screen supplies the words as well as the back action.
 */
#include "screens/Encabezado.h"

#include "platform/ui/Ui.h"

using namespace Platform;

Encabezado::Partes Encabezado::build(Object& root, char const* nombreAtras, char const* nombreTitulo)
{
    auto& barra = Ui::panel(root, "Cabecera",
        { { 0, 1 }, { 1, 1 }, { 0, -alto / 2 }, { 0, alto }, { 0.5f, 0.5f } }, Theme::surface(), 0);
    // A hairline under the bar separates it from the page.
    Ui::panel(barra, "CabeceraLinea", { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 2 }, { 0.5f, 0.5f } },
        Theme::border(), 0);
    auto& atras = Ui::button(barra, nombreAtras, Rect::anchored(0, 0.5f, 136, 0, 224, Theme::minTouch), "",
        Button::Style::Secondary, Theme::textBody);
    // The x is the centre: 290 plus half of 840 puts the title's left edge at 290, clear of the
    // button, which ends at 136 + 112 = 248.
    auto& titulo = Ui::label(barra, nombreTitulo, Rect::anchored(0, 0.5f, 290 + 420, 0, 840, 90), "",
        Theme::textHeading, Theme::text(), Label::Align::Left);
    auto* label = titulo.get<Label>();
    label->setBold(true);
    return { &barra, &atras, label };
}
