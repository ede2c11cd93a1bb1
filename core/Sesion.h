#pragma once

#include <string>

// A stored assessment session as listed for a patient.
class Sesion {
public:
    Sesion(int _idSesion, std::string const& _fecha);

    int idSesion { -1 };
    std::string fecha;
};
