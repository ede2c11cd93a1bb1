/*
 * Switches objects on and off through pointers that the scene builder sets; a null one is skipped
 * and the rest still switch.
 */
#include "exercises/pinch/ActivarTexto.h"

#include "platform/engine/Object.h"

ActivarTexto::ActivarTexto()
{
    bind("activarTextos", [this] { activarTextos(); });
}

void ActivarTexto::activarTextos()
{
    for (auto* shown : { tDistanciaMax, tDistanciaMin }) {
        if (shown)
            shown->setActive(true);
    }
    if (instrucciones)
        instrucciones->setActive(false);
}
