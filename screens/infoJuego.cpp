/*
 * Posts the tag of the button's parent as "infoJuego", or an empty string when there is no parent.
 */
#include "screens/infoJuego.h"

#include "platform/engine/MessageBus.h"
#include "platform/engine/Object.h"

infoJuego::infoJuego()
{
    bind("bInfoJuego", [this] { bInfoJuego(); });
}

void infoJuego::bInfoJuego()
{
    auto* parent = object().parent();
    Platform::MessageBus::instance().post(this, "infoJuego", parent ? parent->tag() : std::string {});
}
