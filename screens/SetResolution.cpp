/*
 * Hands the size kept in EstadoJuego to the engine, provided both sides are above zero.
 */
#include "screens/SetResolution.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"

void SetResolution::start()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (estado && estado->width > 0 && estado->height > 0)
        engine().setResolution(estado->width, estado->height);
}
