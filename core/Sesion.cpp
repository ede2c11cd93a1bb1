/*
 * Copies a session's id and date text into a listing value.
 */
#include "core/Sesion.h"

Sesion::Sesion(int _idSesion, std::string const& _fecha)
    : idSesion(_idSesion)
    , fecha(_fecha)
{
}
