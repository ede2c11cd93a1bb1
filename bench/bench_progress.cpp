#include "ClinicFiles.h"
#include "QtForBench.h"
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/LineChart.h"
#include "reports/PatientProgress.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

namespace {

// A clinic of that many patients (two sessions each) and one patient with 500 finished
// sessions, alternately of the left and the right arm, a day apart, each with one run of
// every exercise: the progress screen open on that patient.
struct Curso {
    std::unique_ptr<Application> app;

    explicit Curso(int patients)
    {
        std::string folder = ClinicFiles::instance().freshCopy(patients);
        {
            SQLite::Database db(folder + "/dudodacionManos.db", SQLite::OPEN_READWRITE);
            db.exec("PRAGMA synchronous = OFF");
            SQLite::Transaction transaction(db);
            SQLite::Statement sesion(db,
                "insert into Sesion (idUser, listaDeJuegos, brazo, observaciones, finalizado, fecha, "
                "actualizado) "
                "values (?, '0;1;2;3;4;5;', ?, ' ', 1, ?, 0)");
            SQLite::Statement fila(db,
                "insert into Ejercicio (idEjercicio, idSesion, resultados, actualizado) values (?, ?, ?, 0)");
            auto add = [&](int idUser, int day, char const* brazo) {
                sesion.reset();
                sesion.bind(1, idUser);
                sesion.bind(2, brazo);
                sesion.bind(3,
                    std::to_string(1 + day % 28) + "/" + std::to_string(1 + day / 28 % 12) + "/"
                        + std::to_string(2010 + day / 336) + " 10:00");
                sesion.exec();
                auto id = static_cast<int>(db.getLastInsertRowid());
                for (int e = 0; e < 6; ++e) {
                    fila.reset();
                    fila.bind(1, e);
                    fila.bind(2, id);
                    fila.bind(3, ClinicFiles::resultRows[e]);
                    fila.exec();
                }
            };
            for (int p = 1; p <= patients; ++p) {
                add(p, p % 300, "D");
                add(p, p % 300 + 7, "I");
            }
            db.exec(
                "insert into User (nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, "
                "actualizado) values ('Paciente Seguido', '5/3/1950', 1, 'Ictus', '', '01/01/2010 10:00', 1, "
                "0)");
            int const idUser = static_cast<int>(db.getLastInsertRowid());
            for (int s = 0; s < 500; ++s)
                add(idUser, s, s % 2 ? "D" : "I");
            transaction.commit();
        }
        // The first open adds what the program adds to an older file; not part of a start.
        AccessBBDD(folder).patientIndex();
        ensureQtForBench();
        Platform::Log::setQuiet(true);
        app = std::make_unique<Application>(Application::Options { folder, "", true });
        app->engine().runFrames(2, 1.0 / 60);
        auto& estado = *EstadoJuego::estadoJuego;
        auto paciente = estado.acceso->selectUsuario(patients + 1);
        if (paciente)
            estado.setUsuario(*paciente);
    }
    Platform::Engine& engine() { return app->engine(); }
    PatientProgress* screen() { return engine().findComponent<PatientProgress>("Canvas"); }
    // Whether the frame just drawn showed the tab whole: its page shown and the charts of
    // its first two cards, the ones in view, painted.
    bool shownWhole(int tab)
    {
        auto* s = screen();
        if (!s || s->tabShown() != tab || !s->pages[tab] || !s->pages[tab]->activeSelf())
            return false;
        for (int k = 0; k < 2; ++k) {
            auto* o = engine().find("chart[" + std::to_string(tab) + "][" + std::to_string(k) + "]");
            auto* chart = o ? o->get<Platform::LineChart>() : nullptr;
            if (k == 0 && !chart)
                return false;
            if (chart && chart->paints() == 0)
                return false;
        }
        return true;
    }
};

// The screen's start: the patient's course read and worked out, the first tab's cards
// built and the first frame drawn with their charts.
void ProgressScreenOpenWith500SessionsOfEveryExercise(benchmark::State& state)
{
    Curso c(static_cast<int>(state.range(0)));
    int whole = 0;
    for (auto _ : state) {
        c.engine().loadSceneNow("PatientProgress");
        c.engine().frame(1.0 / 60);
        state.PauseTiming();
        whole += c.shownWhole(0) ? 1 : 0;
        state.ResumeTiming();
    }
    auto* s = c.screen();
    state.counters["sessions"] = s ? static_cast<double>(s->history().sessions().size()) : 0;
    // 1 when every timed frame showed the first tab whole.
    state.counters["whole"] = static_cast<double>(whole) / static_cast<double>(state.iterations());
}
BENCHMARK(ProgressScreenOpenWith500SessionsOfEveryExercise)->Arg(10000)->Unit(benchmark::kMillisecond);

// A tab chosen at once after the screen opened, before its cards were built: the pinch
// tab, which has the most (eight), and the finger movements' (five).
void ProgressTabSwitchColdWith500SessionsOfEveryExercise(benchmark::State& state)
{
    Curso c(10000);
    int const tab = static_cast<int>(state.range(0));
    int whole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.engine().loadSceneNow("PatientProgress");
        c.engine().frame(1.0 / 60);
        state.ResumeTiming();
        c.screen()->ChangePanel(tab);
        c.engine().frame(1.0 / 60);
        state.PauseTiming();
        whole += c.shownWhole(tab) ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["whole"] = static_cast<double>(whole) / static_cast<double>(state.iterations());
}
BENCHMARK(ProgressTabSwitchColdWith500SessionsOfEveryExercise)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// A tab chosen a second after the screen opened, the other tabs prepared meanwhile.
void ProgressTabSwitchWith500SessionsOfEveryExercise(benchmark::State& state)
{
    Curso c(10000);
    int const tab = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        c.engine().loadSceneNow("PatientProgress");
        c.engine().runFrames(60, 1.0 / 60);
        state.ResumeTiming();
        c.screen()->ChangePanel(tab);
        c.engine().frame(1.0 / 60);
    }
}
BENCHMARK(ProgressTabSwitchWith500SessionsOfEveryExercise)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Back to a tab already shown: its cards and their pictures are kept.
void ProgressTabSwitchBackWith500SessionsOfEveryExercise(benchmark::State& state)
{
    Curso c(10000);
    c.engine().loadSceneNow("PatientProgress");
    c.engine().frame(1.0 / 60);
    c.screen()->ChangePanel(2);
    c.engine().frame(1.0 / 60);
    int tab = 0;
    for (auto _ : state) {
        tab = tab == 0 ? 2 : 0;
        c.screen()->ChangePanel(tab);
        c.engine().frame(1.0 / 60);
    }
}
BENCHMARK(ProgressTabSwitchBackWith500SessionsOfEveryExercise)->Unit(benchmark::kMillisecond);

} // namespace
