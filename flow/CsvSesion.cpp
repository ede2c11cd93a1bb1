#include "flow/CsvSesion.h"

#include "core/AccessBBDD.h"
#include "core/Usuario.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"

#include <algorithm>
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

// The numbers of one stored run, read by their position in the results string; a
// position the run does not hold, or a part that is no number, is an empty cell.
class Lectura {
public:
    explicit Lectura(std::optional<Ejercicio> const& fila)
        : m_fila(fila)
    {
    }
    bool hay() const { return m_fila.has_value(); }
    std::string numero(int i) const
    {
        if (!m_fila || i < 0 || i >= static_cast<int>(m_fila->resultados.size()))
            return {};
        auto const& malas = m_fila->partesNoNumericas;
        if (std::find(malas.begin(), malas.end(), i) != malas.end())
            return {};
        return Numbers::formatFloat(m_fila->resultados[i]);
    }
    // The repetition count at i is above 0: that finger or figure was tested.
    bool medido(int i) const
    {
        return m_fila && i >= 0 && i < static_cast<int>(m_fila->resultados.size())
            && m_fila->resultados[i] > 0;
    }
    // Positions desde to hasta - 1, each followed by ";"; those whose count at
    // cuenta + k is 0 (or every one, cuenta < 0 meaning none) stay empty.
    std::string lista(int desde, int hasta, int cuenta) const
    {
        std::string texto;
        for (int i = desde; i < hasta; ++i)
            texto += (cuenta < 0 || medido(cuenta + i - desde) ? numero(i) : std::string()) + ";";
        return texto;
    }
    // The run's list from position desde to its end, as the collector writes it.
    std::string cola(int desde) const
    {
        if (!hay())
            return {};
        int n = static_cast<int>(m_fila->resultados.size());
        return n > desde ? lista(desde, n, -1) : std::string("0;");
    }
    std::string const* camino(int k) const
    {
        if (!m_fila)
            return nullptr;
        std::string const* caminos[]
            = { &m_fila->pathM, &m_fila->path3, &m_fila->pathS, &m_fila->pathEspira };
        return caminos[k];
    }

private:
    std::optional<Ejercicio> const& m_fila;
};

std::string textoBrazo(std::string const& brazo)
{
    if (brazo == "D")
        return "Derecho / Right";
    if (brazo == "I")
        return "Izquierdo / Left";
    return {};
}

} // namespace

CsvSesion::Ultimas CsvSesion::ultimas(std::vector<Ejercicio> const& filasSesion)
{
    Ultimas u;
    for (auto const& fila : filasSesion) {
        if (fila.idEjercicio >= 0 && fila.idEjercicio < 6)
            u[fila.idEjercicio] = fila;
    }
    return u;
}

std::string CsvSesion::nombreFichero(std::string const& nombre, Platform::Clock::LocalDateTime const& momento)
{
    std::string parteNombre = Platform::FileNames::safePart(nombre);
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

std::vector<std::string> CsvSesion::filas(Usuario const& paciente, std::string const& brazo, Ultimas const& u)
{
    std::vector<std::string> f;
    f.reserve(61);
    f.emplace_back("Datos del usuario / User information");
    f.push_back("Nombre / Name;" + celdaTexto(paciente.nombre));
    f.push_back("Sexo / Sex;" + Numbers::formatInt(paciente.sexo));
    f.push_back("Patología / Pathology;" + celdaTexto(paciente.patologia));
    f.push_back("Fecha de nacimiento / Date of birth;" + celdaTexto(paciente.fechaNacimiento));
    // The arm takes the first of the three empty rows, so that every other row keeps its place.
    f.push_back("Brazo / Arm;" + textoBrazo(brazo));
    saltos(f, 2);

    Lectura toques(u[0]);
    f.emplace_back("Toques");
    f.push_back("Número de toques (n); Number of touches (n);" + toques.numero(0));
    f.push_back("Tiempo de reaccion (s);Reaction time (s);" + toques.numero(2));
    f.push_back("Tiempo de toques (s); Time of touches (s);" + toques.cola(3));
    saltos(f, 3);

    Lectura dedos(u[1]);
    f.emplace_back("Extensión analítica de los dedos");
    f.push_back("Número de toques (n); Number of touches  (n);" + (dedos.hay() ? dedos.lista(0, 5, 5) : ""));
    f.push_back("Falsos positivos (n); False positives (n);" + dedos.numero(10));
    saltos(f, 3);

    Lectura pinza(u[2]);
    f.emplace_back("Pinza");
    f.push_back("Distancia mínima (cm);  Minimum distance (cm);" + (pinza.hay() ? pinza.lista(0, 4, 8) : ""));
    f.push_back("Distancia máxima (cm); Maximum distance (cm);" + (pinza.hay() ? pinza.lista(4, 8, 8) : ""));
    f.push_back("Falsos positivos (n); False positives(n);" + (pinza.hay() ? pinza.lista(13, 17, 8) : ""));
    saltos(f, 2);

    Lectura area(u[3]);
    f.emplace_back("Flexoextensión metacarpofalángica e interfalángica");
    f.push_back("Área mínima (cm);  Minimum area (cm);" + area.numero(0));
    f.push_back("Área máxima  (cm); Maximum area (cm);" + area.numero(1));
    f.emplace_back("Falsos positivos (n); False positives(n);2");
    f.push_back(
        "Tiempo entre flexión y extensión (s); Time between flexion and extension (s);" + area.numero(3));
    saltos(f, 4);

    Lectura grafo(u[4]);
    f.emplace_back("Grafomotricidad");
    char const* const figuras[] = { "M", "3", "S", "Espiral" };
    for (int k = 0; k < 4; ++k) {
        bool const medida = grafo.medido(4 + k);
        std::string const* camino = grafo.camino(k);
        f.emplace_back(figuras[k]);
        f.push_back("Desviación (cm); Desviation (cm);" + (medida ? grafo.numero(k) : ""));
        f.push_back("Numero de veces que se discontinua el grafo (n); Number of time that the graph is "
                    "discontinued (n);"
            + (medida ? grafo.numero(9 + k) : ""));
        f.push_back("Dibujo del paciente; Patient\u2019s drawing;" + (camino ? celdaTexto(*camino) : ""));
    }
    saltos(f, 3);

    Lectura purdue(u[5]);
    f.emplace_back("Coordinación óculo-manual");
    f.push_back(
        "Tiempo en pulsar todos los puntos (s); Time to press all the points (s);" + purdue.numero(0));
    f.push_back("Número de toques(n); Number of touches (n);" + purdue.numero(1));
    f.push_back("Falsos positivos (n); False positives (n);" + purdue.numero(3));
    f.push_back("Tiempo de toques (s); Time of touches (s);" + purdue.cola(4));
    return f;
}

std::string CsvSesion::contenido(Usuario const& paciente, std::string const& brazo, Ultimas const& u)
{
    std::string text = byteOrderMark;
    for (auto const& fila : filas(paciente, brazo, u))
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

CsvSesion::Resultado CsvSesion::escribirSesion(
    AccessBBDD& acceso, Usuario const& paciente, std::string const& carpeta)
{
    auto filasSesion = acceso.selectEjercicio(paciente.idSesion);
    if (filasSesion.empty())
        return { Estado::NadaGuardado, {} };
    std::string brazo = acceso.selectBrazo(paciente.idSesion).value_or(paciente.brazo);
    std::string nombre = nombreFichero(paciente.nombre, Platform::Clock::now());
    std::string path = carpeta + "/" + nombre;
    // A file of that name is another session's (two sessions ended in the same second):
    // it is kept, and this one takes the next free suffix.
    std::error_code ec;
    std::string const base = nombre.substr(0, nombre.size() - 4);
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) {
        std::string cola = "_" + std::to_string(n) + ".csv";
        path = carpeta + "/"
            + Platform::FileNames::fitName(base, Platform::FileNames::maxFileNameBytes - cola.size()) + cola;
    }
    if (!escribir(path, contenido(paciente, brazo, ultimas(filasSesion))))
        return { Estado::Fallo, path };
    if (!acceso.setPath(path, paciente.idSesion))
        Platform::Log::line(
            "CsvSesion: the session file " + path + " is written but its path is not recorded");
    return { Estado::Escrito, path };
}

CsvSesion::Resultado CsvSesion::asegurarSesion(
    AccessBBDD& acceso, Usuario const& paciente, std::string const& carpeta)
{
    std::string guardado = acceso.selectPath(paciente.idSesion);
    std::error_code ec;
    if (!guardado.empty() && std::filesystem::is_regular_file(guardado, ec))
        return { Estado::Escrito, guardado };
    if (!guardado.empty())
        Platform::Log::line("CsvSesion: the session file " + guardado + " is gone; it is written again");
    return escribirSesion(acceso, paciente, carpeta);
}
