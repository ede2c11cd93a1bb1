#pragma once

#include "flow/Mediciones.h"

#include <span>
#include <string>
#include <vector>

// The results string of one run: the values of the exercise in a fixed order, each
// followed by ";", the form every results screen and report reads back.
class CadenaResultados {
public:
    // The string of exercise id (0 to 5) from the measurements; for any other id the
    // line "Error Guardar no id" is logged and the string is empty.
    static std::string construir(Mediciones const& m, int idEjercicio);

    // Every element in its text form followed by ";", or "0;" when there is none.
    static std::string listToString(std::vector<float> const& list);
    static std::string arrayIntToString(std::span<int const> array);
    static std::string arrayFloatToString(std::span<float const> array);
    static std::string arrayStringToString(std::span<std::string const> array);
};
