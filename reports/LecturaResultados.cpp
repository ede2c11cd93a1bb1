/*
 * Interprets the flat list of numbers stored for a run. The list holds the first values of all
 * variables, then the second values where the exercise has them, then the repetition counts. The
 * accessors turn an exercise and a variable into a position and read it through `numero`, which
 * gives none for a missing or damaged number. `medias` combines several runs through those
 * accessors, and `mostrar` turns a value into screen text.
 */
#include "reports/LecturaResultados.h"

#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

int LecturaResultados::variables(int idEjercicio)
{
    return idEjercicio >= 0 && idEjercicio < static_cast<int>(numberResults.size())
        ? numberResults[idEjercicio]
        : 0;
}

bool LecturaResultados::dosValores(int idEjercicio)
{
    return idEjercicio == 2 || idEjercicio == 3 || idEjercicio == 5;
}

std::optional<float> LecturaResultados::numero(Ejercicio const& fila, int posicion)
{
    // Short runs are normal input here: a position past the end gives none, as does a number that
    // is not finite or whose position is listed as non-numeric.
    if (posicion < 0 || posicion >= static_cast<int>(fila.resultados.size()))
        return std::nullopt;
    float v = fila.resultados[posicion];
    if (!std::isfinite(v))
        return std::nullopt;
    auto const& malas = fila.partesNoNumericas;
    if (!malas.empty() && std::find(malas.begin(), malas.end(), posicion) != malas.end())
        return std::nullopt;
    return v;
}

std::optional<float> LecturaResultados::primerValor(Ejercicio const& fila, int idEjercicio, int variable)
{
    return numero(fila, variable);
}

std::optional<float> LecturaResultados::segundoValor(Ejercicio const& fila, int idEjercicio, int variable)
{
    // Without this check, a one-value exercise would return a repetition count, since its counts
    // start right after the first values.
    if (!dosValores(idEjercicio))
        return std::nullopt;
    return numero(fila, variables(idEjercicio) + variable);
}

int LecturaResultados::repeticiones(Ejercicio const& fila, int idEjercicio, int variable)
{
    int n = variables(idEjercicio);
    // The counts follow one or two groups of n values. Exercise 2 has 4 variables and two values,
    // so its counts are at 8 to 11; exercise 1 has 5 variables and one value, so they are at 5 to
    // 9.
    auto v = numero(fila, (dosValores(idEjercicio) ? 2 * n : n) + variable);
    // Counts are whole numbers when stored; a damaged one must not overflow the sum.
    if (!v || std::fabs(*v) > 1e6f)
        return 0;
    return static_cast<int>(*v);
}

std::optional<float> LecturaResultados::valorGrafico(Ejercicio const& fila, int idEjercicio, int variable)
{
    if (idEjercicio == 2 || idEjercicio == 3)
        return numero(fila, variables(idEjercicio) + variable);
    return numero(fila, variable);
}

// Exercise 5 mixes kinds: its first value always has 2 decimals, while its second is a count and
// falls through to the last line, with 1 decimal for a mean and none otherwise.
int LecturaResultados::decimales(int idEjercicio, bool segundo, bool esMedia)
{
    switch (idEjercicio) {
    case 2: // centimetres between the fingertips
    case 3: // square centimetres of the hand
    case 4: // centimetres off the model
        return 1;
    case 5: // seconds to press the points, then the points pressed
        if (!segundo)
            return 2;
        break;
    default: // taps
        break;
    }
    return esMedia ? 1 : 0;
}

std::string LecturaResultados::mostrar(
    std::optional<float> valor, int idEjercicio, bool segundo, bool esMedia)
{
    if (!valor)
        return "-";
    return Platform::Numbers::formatShown(*valor, decimales(idEjercicio, segundo, esMedia));
}

LecturaResultados::Medias LecturaResultados::medias(std::vector<Ejercicio> const& filas, int idEjercicio)
{
    int const n = variables(idEjercicio);
    bool const dos = dosValores(idEjercicio);
    // `segundo` stays empty for a one-value exercise, so readers must check its size before
    // indexing.
    Medias m { std::vector<std::optional<float>>(n), std::vector<std::optional<float>>(dos ? n : 0),
        std::vector<int>(n, 0) };
    // Two groups of n numbers, or three with second values: 12 for exercise 2. Shorter runs are
    // counted for the log but still read below; a variable whose count is missing reads as 0
    // repetitions and so adds nothing.
    size_t const necesarios = static_cast<size_t>(dos ? 3 * n : 2 * n);
    int cortas = 0;
    for (auto const& fila : filas) {
        if (fila.resultados.size() < necesarios)
            ++cortas;
    }
    for (int i = 0; i < n; ++i) {
        // Summed in double so that a mean of a few stored values is the float nearest to it.
        // A damaged value (not a number) of a measured run stays out of its own mean only.
        double suma1 = 0;
        double suma2 = 0;
        int medidas1 = 0;
        int medidas2 = 0;
        // Runs weigh the same whatever their repetitions: values 2 and 4 with 5 and 1 repetitions
        // give a mean of 3 and a total of 6. The two values have separate divisors because one may
        // be damaged while the other is readable.
        for (auto const& fila : filas) {
            int r = repeticiones(fila, idEjercicio, i);
            m.repeticiones[i] += r;
            if (r <= 0)
                continue;
            if (auto v = primerValor(fila, idEjercicio, i)) {
                suma1 += *v;
                ++medidas1;
            }
            if (auto v = dos ? segundoValor(fila, idEjercicio, i) : std::nullopt) {
                suma2 += *v;
                ++medidas2;
            }
        }
        if (medidas1 > 0)
            m.primero[i] = static_cast<float>(suma1 / medidas1);
        if (medidas2 > 0)
            m.segundo[i] = static_cast<float>(suma2 / medidas2);
    }
    if (cortas > 0)
        Platform::Log::line("LecturaResultados: " + std::to_string(cortas) + " stored run(s) of exercise "
            + std::to_string(idEjercicio) + " hold fewer than " + std::to_string(necesarios)
            + " numbers; what they lack counts as 0");
    return m;
}
