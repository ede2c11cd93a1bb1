#pragma once

#include <string>
#include <vector>

// One session of a patient together with its stored runs, as a patient's course across
// sessions reads it: the runs' results strings as stored, to be read when their exercise is.
struct PatientSession {
    int idSesion { -1 };
    std::string fecha;
    // "D" right, "I" left, as the exercise selection stores it.
    std::string brazo;
    struct Run {
        int idEjercicio { 0 };
        std::string resultados;
    };
    // In stored order.
    std::vector<Run> runs;
};
