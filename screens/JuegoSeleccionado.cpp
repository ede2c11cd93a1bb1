/*
 * Posts the object's tag on the message bus as "cbJuego"; the bool argument is ignored.
 */
#include "screens/JuegoSeleccionado.h"

#include "platform/engine/MessageBus.h"
#include "platform/engine/Object.h"

JuegoSeleccionado::JuegoSeleccionado()
{
    bind("cbJuegos", [this] { cbJuegos(true); });
}

void JuegoSeleccionado::cbJuegos(bool)
{
    Platform::MessageBus::instance().post(this, "cbJuego", object().tag());
}
