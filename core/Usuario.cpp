/*
 * Keeps a patient's details in memory and hands them to AccessBBDD for storing, stamped with the
 * current time. The birth date is held both whole and in three parts, and each constructor derives
 * one form from the other. A session is stored only when idUser is not -1, so a new patient has to
 * be stored before CrearSesion is called.
 */
#include "core/Usuario.h"

#include "core/AccessBBDD.h"
#include "platform/services/Clock.h"
#include "platform/services/Numbers.h"

namespace {
std::string nowText()
{
    return Platform::Clock::formatFechaHora(Platform::Clock::now());
}
} // namespace

Usuario::Usuario(int _idUser, std::string const& _nombre, int _sexo, std::string const& _patologia,
    std::string const& _observaciones, std::string const& _dia, std::string const& _mes,
    std::string const& _ano)
    : idUser(_idUser)
    , nombre(_nombre)
    , sexo(_sexo)
    , patologia(_patologia)
    , observaciones(_observaciones)
    , dia(_dia)
    , mes(_mes)
    , ano(_ano)
    , fechaNacimiento(_dia + "/" + _mes + "/" + _ano)
{
}

Usuario::Usuario(int _idUser, std::string const& _nombre, int _sexo, std::string const& _patologia,
    std::string const& _observaciones, std::string const& _fechaNacimiento)
    : idUser(_idUser)
    , nombre(_nombre)
    , sexo(_sexo)
    , patologia(_patologia)
    , observaciones(_observaciones)
    , fechaNacimiento(_fechaNacimiento)
{
    // Only the patient form writes dates of birth, always as day/month/year; a date in
    // another form leaves the parts it lacks empty.
    std::string* parts[] = { &dia, &mes, &ano };
    // "5/11/1990" gives dia 5, mes 11 and ano 1990; "5/11" ends the loop at mes and leaves ano
    // empty. Text after a third slash is dropped.
    size_t start = 0;
    for (auto* part : parts) {
        size_t end = fechaNacimiento.find('/', start);
        *part = fechaNacimiento.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

int Usuario::CrearUserBBDD(AccessBBDD& acceso)
{
    idUser = acceso.createUser(nombre, fechaNacimiento, sexo, patologia, observaciones, nowText(), 1, 0);
    return idUser;
}

bool Usuario::UpdateUserBBDD(AccessBBDD& acceso)
{
    return acceso.UpdateUser(
        nombre, fechaNacimiento, sexo, patologia, observaciones, nowText(), 1, 1, idUser);
}

void Usuario::GuardarBBDD(AccessBBDD& acceso, std::function<void(int)> hecho) const
{
    // The object is const here and keeps its old idUser; the new id reaches the caller only
    // through hecho.
    acceso.savePatientInBackground(*this, nowText(), std::move(hecho));
}

int Usuario::CrearSesion(AccessBBDD& acceso)
{
    // Cleared first, so that the early return below does not leave the previous session's id in
    // place.
    idSesion = -1;
    std::string lista;
    // Every id is followed by a semicolon, the last one too: 3 and 7 become "3;7;".
    for (int id : listaIDJuegos)
        lista += Platform::Numbers::formatInt(id) + ";";
    fechaSesion = nowText();
    if (idUser == -1)
        return -1;
    idSesion = acceso.createSesion(Platform::Numbers::formatInt(idUser), lista, brazo, 0, fechaSesion, 0);
    return idSesion;
}

std::string Usuario::sexString(int language) const
{
    switch (language) {
    case 0:
        // Any value other than 1 reads as female.
        return sexo == 1 ? "Male" : "Female";
    case 1:
        return sexo == 1 ? "Hombre" : "Mujer";
    default:
        return "none";
    }
}

bool Usuario::Equals(Usuario const& a) const
{
    return a.nombre == nombre;
}
