#include "QtForBench.h"
#include "app/Application.h"
#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/InputField.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A data folder holding the patients of a large clinic, made once for the whole run.
class Clinica {
public:
    static constexpr int pacientes = 10000;

    Clinica()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("marevo-bench-list-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        char const* const nombres[]
            = { "Ana", "josé", "María", "DANIEL", "Lucía", "Óscar", "Pilar", "Íñigo", "Nuria", "Tomás" };
        char const* const apellidos[]
            = { "García", "O'Neill", "Martínez", "ruiz", "Peña", "Álvarez", "López", "Sánchez" };
        AccessBBDD db(m_path.string());
        std::mt19937 random(7);
        for (int i = 0; i < pacientes; ++i) {
            std::string nombre = std::string(nombres[random() % 10]) + " " + apellidos[random() % 8] + " "
                + apellidos[random() % 8] + " " + std::to_string(i);
            db.createUser(nombre, "5/3/1980", 1 + static_cast<int>(random() % 2), "Artritis", "",
                "01/01/2024 10:00", 1, 0);
        }
    }
    ~Clinica()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

Clinica& clinica()
{
    static Clinica c;
    return c;
}

// Loading the patient list: reading the patients, sorting them by name, making one button
// each, and the first frame that shows them.
void PatientListStart(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    Application app({ clinica().path(), "", true });
    app.engine().runFrames(2, 1.0 / 60);
    for (auto _ : state) {
        app.engine().loadSceneNow("S2buscarUsuario");
        app.engine().frame(1.0 / 60);
        state.PauseTiming();
        // The next load also clears this one away; that is not part of starting the list.
        app.engine().loadSceneNow("S1login");
        state.ResumeTiming();
    }
    state.counters["patients"] = static_cast<double>(Clinica::pacientes);
}
BENCHMARK(PatientListStart)->Unit(benchmark::kMillisecond)->Iterations(10);

// One keystroke in the search field of the list of ten thousand: "a" and Backspace in
// turn, each of which lists nearly every patient anew, then the frame that shows it.
void SearchKeystroke(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    Application app({ clinica().path(), "", true });
    auto& engine = app.engine();
    engine.runFrames(2, 1.0 / 60);
    engine.loadSceneNow("S2buscarUsuario");
    engine.runFrames(2, 1.0 / 60);
    auto* field = engine.find("campoNombreTexto")->get<Platform::InputField>();
    field->activate();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            engine.queueInput({ Platform::InputEvent::Type::KeyDown, 0, {}, Platform::Key::Backspace });
        else
            engine.queueInput({ Platform::InputEvent::Type::Text, 0, {}, Platform::Key::Escape, "a" });
        typed = !typed;
        engine.frame(1.0 / 60);
    }
    state.counters["rows"] = static_cast<double>(engine.find("parentScroll")->children().size());
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
