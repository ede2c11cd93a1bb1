#include "flow/CsvSesion.h"

#include "core/Usuario.h"
#include "flow/CadenaResultados.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"

#include <cstring>
#include <filesystem>

using Platform::Numbers;
using Platform::Text;

namespace {

constexpr char const* byteOrderMark = "\xEF\xBB\xBF";

void saltos(std::vector<std::string>& filas, int cuantos)
{
    // A row that is only a line break: with its own line feed it leaves an empty line.
    for (int i = 0; i < cuantos; ++i)
        filas.emplace_back("\n");
}

std::string numero(int v)
{
    return Numbers::formatInt(v);
}
std::string numero(float v)
{
    return Numbers::formatFloat(v);
}

} // namespace

std::string CsvSesion::nombreFichero(std::string const& nombre, Platform::Clock::LocalDateTime const& momento)
{
    std::string parteNombre = Text::replaceAll(Text::replaceAll(nombre, "/", "_"), "\\", "_");
    std::string fecha = Platform::Clock::formatFechaHora(momento);
    fecha = Text::replaceAll(fecha, " ", "-");
    for (char const* c : { "\\", "/", ":" })
        fecha = Text::replaceAll(fecha, c, "_");
    std::string cola = "_" + fecha + "_" + Platform::Clock::formatHora(momento) + ".csv";
    std::string cabeza = "Dudodation_";
    // A long name (about 108 Greek or Cyrillic letters) would make the name longer than a
    // file system allows; the name gives way, the date and the extension stay.
    auto sitio = Platform::FileNames::maxFileNameBytes - cabeza.size() - cola.size();
    return cabeza + Platform::FileNames::fitName(parteNombre, sitio) + cola;
}

std::string CsvSesion::celdaTexto(std::string const& texto)
{
    std::string celda = texto;
    if (!celda.empty() && std::strchr("=+-@\t\r", celda.front()) != nullptr)
        celda = "'" + celda;
    if (celda.find_first_of(";\"\n\r") != std::string::npos)
        celda = "\"" + Text::replaceAll(celda, "\"", "\"\"") + "\"";
    return celda;
}

std::vector<std::string> CsvSesion::filas(Usuario const& paciente, Mediciones const& m)
{
    std::vector<std::string> f;
    f.reserve(61);
    f.emplace_back("Datos del usuario / User information");
    f.push_back("Nombre / Name;" + celdaTexto(paciente.nombre));
    f.push_back("Sexo / Sex;" + numero(paciente.sexo));
    f.push_back("Patología / Pathology;" + celdaTexto(paciente.patologia));
    f.push_back("Fecha de nacimiento / Date of birth;" + celdaTexto(paciente.fechaNacimiento));
    saltos(f, 3);

    f.emplace_back("Toques");
    f.push_back("Número de toques (n); Number of touches (n);" + numero(m.numToques));
    f.push_back("Tiempo de reaccion (s);Reaction time (s);" + numero(m.tiempoReaccion));
    f.push_back(
        "Tiempo de toques (s); Time of touches (s);" + CadenaResultados::listToString(m.tiempoToques));
    saltos(f, 3);

    f.emplace_back("Extensión analítica de los dedos");
    f.push_back(
        "Número de toques (n); Number of touches  (n);" + CadenaResultados::arrayIntToString(m.toquesDedos));
    f.push_back("Falsos positivos (n); False positives (n);" + numero(m.falsosPositivos));
    saltos(f, 3);

    f.emplace_back("Pinza");
    f.push_back(
        "Distancia mínima (cm);  Minimum distance (cm);" + CadenaResultados::arrayFloatToString(m.minimos));
    f.push_back(
        "Distancia máxima (cm); Maximum distance (cm);" + CadenaResultados::arrayFloatToString(m.maximos));
    f.push_back("Falsos positivos (n); False positives(n);"
        + CadenaResultados::arrayIntToString(m.falsosPositivosPinza));
    saltos(f, 2);

    f.emplace_back("Flexoextensión metacarpofalángica e interfalángica");
    f.push_back("Área mínima (cm);  Minimum area (cm);" + numero(m.areaMinima));
    f.push_back("Área máxima  (cm); Maximum area (cm);" + numero(m.areaMaxima));
    f.emplace_back("Falsos positivos (n); False positives(n);2");
    f.push_back("Tiempo entre flexión y extensión (s); Time between flexion and extension (s);"
        + numero(m.tiempoFyE));
    saltos(f, 4);

    f.emplace_back("Grafomotricidad");
    char const* const figuras[] = { "M", "3", "S", "Espiral" };
    for (int k = 0; k < 4; ++k) {
        f.emplace_back(figuras[k]);
        f.push_back("Desviación (cm); Desviation (cm);" + numero(m.errorGrafo[k]));
        f.push_back("Numero de veces que se discontinua el grafo (n); Number of time that the graph is "
                    "discontinued (n);"
            + numero(m.grafoDiscontinuo[k]));
        f.push_back("Dibujo del paciente; Patient\u2019s drawing;" + celdaTexto(m.pathGrafo[k]));
    }
    saltos(f, 3);

    f.emplace_back("Coordinación óculo-manual");
    f.push_back("Tiempo en pulsar todos los puntos (s); Time to press all the points (s);"
        + numero(m.tiempoTodosPulsados));
    f.push_back("Número de toques(n); Number of touches (n);" + numero(m.contadorBotonesTiempoMaximo));
    f.push_back("Falsos positivos (n); False positives (n);" + numero(m.toquesFueraDelospuntos));
    f.push_back(
        "Tiempo de toques (s); Time of touches (s);" + CadenaResultados::listToString(m.tiempoToquesPurdue));
    return f;
}

std::string CsvSesion::contenido(Usuario const& paciente, Mediciones const& m)
{
    std::string text = byteOrderMark;
    for (auto const& fila : filas(paciente, m))
        text += fila + "\n";
    return text;
}

bool CsvSesion::escribir(std::string const& path, std::string const& contenido)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        Platform::Log::line(
            "CsvSesion: " + path + " exists already; it is left as it is and this CSV file is not written");
        return false;
    }
    // Whole or not at all: a kill or a full disk half way leaves no part of a file.
    if (!Platform::AtomicFile::write(path, contenido)) {
        Platform::Log::line("CsvSesion: the session file " + path + " could not be written");
        return false;
    }
    return true;
}
