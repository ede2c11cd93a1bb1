#include "reports/LecturaResultados.h"

#include "platform/services/Log.h"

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
    if (!dosValores(idEjercicio))
        return std::nullopt;
    return numero(fila, variables(idEjercicio) + variable);
}

int LecturaResultados::repeticiones(Ejercicio const& fila, int idEjercicio, int variable)
{
    int n = variables(idEjercicio);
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

LecturaResultados::Medias LecturaResultados::medias(std::vector<Ejercicio> const& filas, int idEjercicio)
{
    int const n = variables(idEjercicio);
    bool const dos = dosValores(idEjercicio);
    Medias m { std::vector<float>(n, 0.f), std::vector<float>(dos ? n : 0, 0.f), std::vector<int>(n, 0) };
    if (filas.empty())
        return m;
    size_t const necesarios = static_cast<size_t>(dos ? 3 * n : 2 * n);
    int cortas = 0;
    for (auto const& fila : filas) {
        if (fila.resultados.size() < necesarios)
            ++cortas;
        for (int i = 0; i < n; ++i) {
            m.primero[i] += primerValor(fila, idEjercicio, i).value_or(0.f);
            if (dos)
                m.segundo[i] += segundoValor(fila, idEjercicio, i).value_or(0.f);
            m.repeticiones[i] += repeticiones(fila, idEjercicio, i);
        }
    }
    float const total = static_cast<float>(filas.size());
    for (int i = 0; i < n; ++i) {
        m.primero[i] /= total;
        if (dos)
            m.segundo[i] /= total;
    }
    if (cortas > 0)
        Platform::Log::line("LecturaResultados: " + std::to_string(cortas) + " stored run(s) of exercise "
            + std::to_string(idEjercicio) + " hold fewer than " + std::to_string(necesarios)
            + " numbers; what they lack counts as 0");
    return m;
}
