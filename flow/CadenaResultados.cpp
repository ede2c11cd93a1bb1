/*
 * Turns the measurements of one run into a string in which each value is closed by ";". construir
 * picks the fields and their order by exercise number, and the helpers write the parts, which are
 * joined as they come. The order is a contract with whatever reads the string back: a field moved,
 * added or dropped shifts those after it.
 */
#include "flow/CadenaResultados.h"

#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

using Platform::Numbers;

namespace {

std::string valor(int v)
{
    return Numbers::formatInt(v) + ";";
}
// The measurement's own type picks the overload; a double would be ambiguous and not compile.
std::string valor(float v)
{
    return Numbers::formatFloat(v) + ";";
}

// An empty span still yields one part, so the fields after it keep their place: {"a", "b"} gives
// "a;b;" and no elements give "0;".
template<typename T, typename Form> std::string cadaElemento(std::span<T const> elements, Form form)
{
    if (elements.empty())
        return "0;";
    std::string text;
    for (auto const& e : elements)
        text += form(e) + ";";
    return text;
}

} // namespace

std::string CadenaResultados::listToString(std::vector<float> const& list)
{
    return cadaElemento(std::span<float const>(list), &Numbers::formatFloat);
}

std::string CadenaResultados::arrayIntToString(std::span<int const> array)
{
    return cadaElemento(array, [](int v) { return Numbers::formatInt(v); });
}

std::string CadenaResultados::arrayFloatToString(std::span<float const> array)
{
    return cadaElemento(array, &Numbers::formatFloat);
}

std::string CadenaResultados::arrayStringToString(std::span<std::string const> array)
{
    return cadaElemento(array, [](std::string const& s) { return s; });
}

std::string CadenaResultados::construir(Mediciones const& m, int idEjercicio)
{
    switch (idEjercicio) {
    case 0:
        // The list goes last because its length varies: three taps make 3 + 3 = 6 parts, no taps
        // make 3 + 1 = 4.
        return valor(m.numToques) + valor(m.repetitions[0]) + valor(m.tiempoReaccion)
            + listToString(m.tiempoToques);
    case 1:
        return arrayIntToString(m.toquesDedos) + arrayIntToString(m.repetitions) + valor(m.falsosPositivos);
    case 2:
        return arrayFloatToString(m.minimos) + arrayFloatToString(m.maximos) + arrayIntToString(m.repetitions)
            + arrayIntToString(m.falsosPositivosPinza);
    case 3:
        return valor(m.areaMinima) + valor(m.areaMaxima) + valor(m.repetitions[0]) + valor(m.tiempoFyE);
    case 4:
        for (auto const& path : m.pathGrafo) {
            if (path.find(';') != std::string::npos)
                Platform::Log::line("CadenaResultados: the drawing path \"" + path
                    + "\" holds a \";\", so the stored results of this drawing will not read back whole");
        }
        return arrayFloatToString(m.errorGrafo) + arrayIntToString(m.repetitions)
            + arrayFloatToString(m.grafoDiscontinuo) + arrayStringToString(m.pathGrafo);
    case 5:
        // The closing list gains an entry on each frame of the running test, so it too must stay
        // last.
        return valor(m.tiempoTodosPulsados) + valor(m.contadorBotonesTiempoMaximo) + valor(m.repetitions[0])
            + valor(m.toquesFueraDelospuntos) + listToString(m.tiempoToquesPurdue);
    default:
        Platform::Log::line("CadenaResultados: there is no results layout for exercise "
            + std::to_string(idEjercicio) + "; nothing is stored for it");
        return {};
    }
}
