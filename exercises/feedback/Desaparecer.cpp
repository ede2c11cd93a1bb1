/*
 * Hides its label when eliminarTexto3 runs, directly or by its bound name; an unset label is
 * skipped.
 */
#include "exercises/feedback/Desaparecer.h"

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

Desaparecer::Desaparecer()
{
    bind("eliminarTexto3", [this] { eliminarTexto3(); });
}

void Desaparecer::eliminarTexto3()
{
    if (instrucciones3)
        instrucciones3->object().setActive(false);
}
