// Stored results strings of one exercise, as an edited or damaged database may hold
// them, through the readers of the hub, the session results, the results CSV and the
// drawing paths of the report. The first byte picks the exercise (0 to 5, or none);
// each further line is one stored run.
#include "core/Dictionary.h"
#include "core/Ejercicio.h"
#include "core/Usuario.h"
#include "fuzz/FuzzSupport.h"
#include "platform/services/Text.h"
#include "reports/LecturaResultados.h"
#include "reports/ResultsCsv.h"
#include "reports/sResultadosEntreEjercicios.h"

#include <fstream>
#include <sstream>

namespace {

struct Texts {
    std::vector<std::string> pantalla;
    std::vector<std::string> tablas;
    std::string nombres;
};

// The English texts of the committed dictionary, as the results screen splits them.
Texts const& texts()
{
    static Texts const read = [] {
        std::ifstream in(MAREVO_ASSETS_DIR "/dictionary.xml", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        Dictionary dictionary;
        dictionary.read(all.str());
        return Texts { Platform::Text::split(dictionary.text(0, "Sresultados"), ';'),
            Platform::Text::split(dictionary.text(0, "RestuladosEntreEjercicios"), ';'),
            dictionary.text(0, "NombreEjercicicos") };
    }();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    if (size == 0)
        return 0;
    int id = static_cast<int>(data[0] % 8) - 1;
    std::vector<Ejercicio> filas;
    for (auto const& line : Fuzz::lines(Fuzz::text(data + 1, size - 1), 24))
        filas.emplace_back(id, 1, line);

    for (auto const& fila : filas) {
        for (int variable = -1; variable <= LecturaResultados::variables(id); ++variable) {
            (void)LecturaResultados::primerValor(fila, id, variable);
            (void)LecturaResultados::segundoValor(fila, id, variable);
            (void)LecturaResultados::repeticiones(fila, id, variable);
            (void)LecturaResultados::valorGrafico(fila, id, variable);
        }
        for (auto const& part : Platform::Text::split(fila.stringResultados, ';'))
            (void)sResultadosEntreEjercicios::GetFixedMeanString(part);
    }
    auto medias = LecturaResultados::medias(filas, id);

    auto const& t = texts();
    ResultsCsv csv;
    csv.comenzar(t.pantalla, t.tablas, Usuario {}, 40);
    // The screen makes one line per stored run of its longest exercise.
    csv.prepararRepeticiones(static_cast<int>(filas.size()));
    csv.anadirEjercicio(id, t.tablas, Platform::Text::part(t.nombres, ';', id), filas, medias);
    (void)csv.contenido();
    return 0;
}
