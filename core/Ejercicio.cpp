/*
 * Splits a semicolon-separated results string into floats and, for one exercise id, sets its last
 * four values apart as drawing paths. Each call replaces all earlier results. A part that does not
 * parse still takes its place as 0, so positions in the numbers match positions in the string.
 */
#include "core/Ejercicio.h"

#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int idGrafomotor = 4;

} // namespace

Ejercicio::Ejercicio(int _idEjercicio, int _idSesion)
    : idEjercicio(_idEjercicio)
    , idSesion(_idSesion)
{
}

Ejercicio::Ejercicio(int _idEjercicio, int _idSesion, std::string const& _resultados)
    : idEjercicio(_idEjercicio)
    , idSesion(_idSesion)
{
    // Needs idEjercicio already set, since it decides how the string is read.
    setResultados(_resultados);
}

void Ejercicio::setResultados(std::string const& _resultados)
{
    stringResultados = _resultados;
    resultados.clear();
    partesNoNumericas.clear();
    pathM.clear();
    path3.clear();
    pathS.clear();
    pathEspira.clear();

    auto parts = Platform::Text::split(stringResultados, ';');
    // Every results string ends with ";", so the last part is empty and never a number.
    long numbers = static_cast<long>(parts.size()) - 1;

    if (idEjercicio == idGrafomotor) {
        auto partAt = [&](long index) { return index >= 0 ? std::string(parts[index]) : std::string(); };
        long n = static_cast<long>(parts.size());
        pathEspira = partAt(n - 2);
        pathS = partAt(n - 3);
        path3 = partAt(n - 4);
        pathM = partAt(n - 5);
        // For "1;2;a;b;c;d;" there are 7 parts: pathM is part 2, "a", pathEspira is part 5, "d",
        // and 6 - 4 leaves 2 numbers.
        numbers -= 4;
        if (n < 5 && !stringResultados.empty())
            Platform::Log::line("Ejercicio: the graphomotor results \"" + stringResultados
                + "\" lack some of the four drawing paths");
    }

    // A short graphomotor string makes the count negative, which as a size_t would be a huge
    // reservation.
    resultados.reserve(static_cast<size_t>(std::max(0L, numbers)));
    for (long i = 0; i < numbers; ++i) {
        auto value = Platform::Numbers::parseFloat(parts[i]);
        if (!value)
            partesNoNumericas.push_back(static_cast<int>(i));
        if (!value)
            Platform::Log::line("Ejercicio: part " + std::to_string(i) + " \"" + std::string(parts[i])
                + "\" of the results \"" + stringResultados + "\" is not a number; 0 is used");
        resultados.push_back(value.value_or(0.0f));
    }
}
