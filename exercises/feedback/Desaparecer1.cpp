/*
 * Hides its label when eliminarTexto2 runs, directly or by its bound name; an unset label is
 * skipped.
 */
#include "exercises/feedback/Desaparecer1.h"

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

Desaparecer1::Desaparecer1()
{
    bind("eliminarTexto2", [this] { eliminarTexto2(); });
}

void Desaparecer1::eliminarTexto2()
{
    if (instrucciones2)
        instrucciones2->object().setActive(false);
}
