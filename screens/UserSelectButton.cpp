/*
 * Paints a patient button as chosen or not, with no shared record of which one is chosen. A press
 * paints its own button first and then posts its patient as "BotonApretado"; a receiver whose
 * patient differs paints itself as not chosen. "Relist" clears the old buttons before a new search
 * fills the list.
 */
#include "screens/UserSelectButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MessageBus.h"
#include "platform/ui/Ui.h"

using namespace Platform;

namespace {

Color const seleccionadoFondo { 0.929f, 0.098f, 0.427f, 1 };
Color const seleccionadoTexto { 1, 1, 1, 1 };
Color const otroFondo { 0.9f, 0.9f, 0.9f, 0.333f };
Color const otroTexto { 0.929f, 0.098f, 0.427f, 1 };

// Only direct children are painted. The first label found takes the text colour in full, later
// ones 0.8 of its alpha, so an alpha of 1 becomes 0.8. An object without a Button still gets its
// labels painted.
void pintar(Object& boton, Color fondo, Color texto)
{
    if (auto* b = boton.get<Button>())
        b->setColor(fondo);
    bool primera = true;
    for (auto const& child : boton.children()) {
        if (auto* l = child->get<Label>()) {
            // The second line reads as a note under the name, in the same colour.
            l->setColor(primera ? texto : texto.withAlpha(texto.a * 0.8f));
            primera = false;
        }
    }
}

} // namespace

std::unique_ptr<Object> UserSelectButton::plantilla()
{
    auto boton = std::make_unique<Object>("UserSelectButton", Rect::centered(0, 0, 900, 104));
    auto& b = boton->add<Button>(Button::Style::Custom);
    b.setColor(Theme::surface());
    auto& seleccion = boton->add<UserSelectButton>();
    b.onPress("ButtonPressed", [&seleccion] { seleccion.ButtonPressed(); });
    // The name must be added before the detail, because pintar takes the first label for the main
    // line and fades the ones after it.
    auto& nombre
        = Ui::label(*boton, "Nombre", { { 0, 0 }, { 1, 1 }, { 0, 15 }, { -64, -52 }, { 0.5f, 0.5f } }, "",
            Theme::textBody + 2, Theme::text(), Label::Align::Left);
    nombre.get<Label>()->setBold(true);
    nombre.get<Label>()->setWrap(false);
    auto& detalle
        = Ui::label(*boton, "Detalle", { { 0, 0 }, { 1, 1 }, { 0, -27 }, { -64, -68 }, { 0.5f, 0.5f } }, "",
            Theme::textSmall, Theme::textMuted(), Label::Align::Left);
    detalle.get<Label>()->setElide(true);
    return boton;
}

UserSelectButton::UserSelectButton()
{
    bind("ButtonPressed", [this] { ButtonPressed(); });
    bind("Relist", [this] { Relist(); });
    MessageBus::bindReceiver(*this, "BotonApretado", [this](Notification const& n) { BotonApretado(n); });
}

void UserSelectButton::awake()
{
    // Registered as soon as the button is in the scene, not when it first runs: two
    // searches within one frame must not leave the first one's buttons behind.
    MessageBus::instance().registerFor(*this, "BotonApretado");
    MessageBus::instance().registerFor(*this, "Relist");
}

void UserSelectButton::ButtonPressed()
{
    pintarSeleccionado();
    MessageBus::instance().post(this, "BotonApretado", user);
}

void UserSelectButton::BotonApretado(Notification const& notification)
{
    // A payload that holds no Usuario counts as another patient, so the button loses its
    // highlight. The equality check is what lets the pressed button keep its colours if its own
    // post comes back to it.
    auto const* picked = notification.get<Usuario>();
    if (picked && picked->Equals(user))
        return;
    pintarNoSeleccionado();
}

void UserSelectButton::Relist()
{
    // Removes the whole button object, labels included, not just this component.
    engine().destroy(object());
}

void UserSelectButton::pintarSeleccionado()
{
    pintar(object(), seleccionadoFondo, seleccionadoTexto);
}

void UserSelectButton::pintarNoSeleccionado()
{
    pintar(object(), otroFondo, otroTexto);
}
