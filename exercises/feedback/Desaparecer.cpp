#include "exercises/feedback/Desaparecer.h"

#include "platform/Label.h"
#include "platform/Object.h"

Desaparecer::Desaparecer()
{
    bind("eliminarTexto3", [this] { eliminarTexto3(); });
}

void Desaparecer::eliminarTexto3()
{
    if (instrucciones3)
        instrucciones3->object().setActive(false);
}
