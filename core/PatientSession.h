#pragma once

#include "core/Ejercicio.h"

#include <string>
#include <vector>

// One session of a patient together with its stored runs, as a patient's course across
// sessions reads it.
struct PatientSession {
    int idSesion { -1 };
    std::string fecha;
    // "D" right, "I" left, as the exercise selection stores it.
    std::string brazo;
    // In stored order.
    std::vector<Ejercicio> filas;
};
