// A patient's name, a birth date and a typed text as they reach file names and cells:
// the session CSV's cells, the names of the results CSV and the report, and the age.
// The input is split at its first two line feeds into name, date and text.
#include "flow/CsvSesion.h"
#include "fuzz/FuzzSupport.h"
#include "platform/services/FileNames.h"
#include "reports/PatientAge.h"
#include "reports/ResultsCsv.h"
#include "reports/SessionReport.h"

namespace {

// A name that a file system takes as one plain file in the folder.
void checkFileName(std::string const& name)
{
    if (name.empty() || name.size() > Platform::FileNames::maxFileNameBytes || name == "." || name == "..")
        std::abort();
    for (unsigned char c : name) {
        if (c == '/' || c == '\0')
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    auto parts = Fuzz::lines(Fuzz::text(data, size), 3);
    parts.resize(3);
    auto const& nombre = parts[0];
    auto const& fecha = parts[1];
    auto const& texto = parts[2];

    (void)Platform::FileNames::safePart(nombre);
    (void)Platform::FileNames::fitName(nombre, size % 300);
    checkFileName(ResultsCsv::nombreFichero(nombre, fecha));
    checkFileName(SessionReport::reportFileName(nombre, fecha));
    (void)CsvSesion::nombreFichero(nombre, Platform::Clock::LocalDateTime {});

    auto celda = CsvSesion::celdaTexto(texto);
    // A cell never starts a formula and never ends its line early unless quoted.
    if (!celda.empty() && (celda[0] == '=' || celda[0] == '+' || celda[0] == '-' || celda[0] == '@'))
        std::abort();
    if (celda.find_first_of(";\n\r") != std::string::npos && celda.front() != '"')
        std::abort();

    Platform::Clock::LocalDateTime hoy { 2026, 12, 25, 12, 0, 0 };
    if (auto edad = PatientAge::enAnos(fecha, hoy); edad && (*edad < 0 || *edad > 10000))
        std::abort();
    return 0;
}
