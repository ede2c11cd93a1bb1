/*
 * Times opening a database that already holds patients and parsing a two-language dictionary. The
 * database is filled once through AccessBBDD's own calls, and each iteration then opens it afresh.
 * The dictionary text is built in memory before its loop starts, so no file read enters that time.
 */
#include "core/AccessBBDD.h"
#include "core/Dictionary.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A data folder with a database of a busy clinic, prepared once for the whole run.
class ClinicFolder {
public:
    ClinicFolder()
    {
        // The random number keeps two benchmark processes running at once out of each other's
        // folder.
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("marevo-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        AccessBBDD db(m_path.string());
        for (int i = 0; i < 300; ++i) {
            int id = db.createUser("Paciente " + std::to_string(i), "1/2/1950", i % 2, "artrosis", "notas",
                "01/01/2024 10:00", 1, 0);
            int sesion = db.createSesion(std::to_string(id), "0;1;2;3;4;5;", "D", 0, "01/01/2024 10:00", 0);
            db.createEjercicio(Ejercicio(0, sesion, "12;1;0.85;0.3;0.55;"), 0);
            db.setFinalizado(sesion);
        }
    }
    ~ClinicFolder()
    {
        // With an error code a failed removal is reported there instead of thrown, which in a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

std::string dictionaryText()
{
    char const* const keys[] = { "title", "Slogin", "ScreateUserText", "ScreateUserDrop", "SsearchUser",
        "SselectGame", "Sresultados", "Tapping", "MovimientosAnaliticos", "Extension", "Pinza", "Grafo",
        "Purdue", "NombreEjercicicos", "RestuladosEntreEjercicios" };
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dictionary>\n";
    for (char const* language : { "English", "Español" }) {
        text += "  <language>\n";
        for (char const* key : keys) {
            std::string value;
            // The size is tested before each append, so a value ends just past 2000 bytes:
            // "English" with "title" adds 35 bytes a turn and stops at 2030 after 58 turns.
            while (value.size() < 2000)
                value += std::string(language) + " text of " + key + " &amp; more;\\n";
            text += "    <" + std::string(key) + ">" + value + "</" + key + ">\n";
        }
        text += "  </language>\n";
    }
    return text + "</dictionary>\n";
}

void OpenExistingDatabase(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    // Static, because the library may call this function several times while it settles the
    // iteration count.
    static ClinicFolder folder;
    for (auto _ : state) {
        // Destroyed at the end of each iteration, so closing the file is timed too.
        AccessBBDD db(folder.path());
        benchmark::DoNotOptimize(db.readLenguage());
    }
}
BENCHMARK(OpenExistingDatabase)->Unit(benchmark::kMicrosecond);

void ReadDictionary(benchmark::State& state)
{
    std::string const text = dictionaryText();
    for (auto _ : state) {
        Dictionary dictionary;
        benchmark::DoNotOptimize(dictionary.read(text));
        benchmark::DoNotOptimize(dictionary.count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadDictionary)->Unit(benchmark::kMicrosecond);

} // namespace
