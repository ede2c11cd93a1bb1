#include "ClinicFiles.h"
#include "QtForBench.h"
#include "app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000);
}

std::unique_ptr<Application> openOn(std::string const& folder)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    auto app = std::make_unique<Application>(Application::Options { folder, "", true });
    app->engine().runFrames(2, 1.0 / 60);
    return app;
}

int listedRows(Application& app)
{
    auto* list = app.engine().find("parentScroll");
    return list ? list->get<Platform::ScrollList>()->rowCount() : 0;
}

// The list as the clinician first opens it in a run: the patients read from the file with
// their stored keys, put in order, and the first frame that shows them.
void PatientListStart(benchmark::State& state)
{
    auto folder = ClinicFiles::instance().folder(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = openOn(folder);
        state.ResumeTiming();
        app->engine().loadSceneNow("S2buscarUsuario");
        // A large list is read on the worker: the frames wait for it until it shows.
        for (int frame = 0; frame < 3 && listedRows(*app) == 0; ++frame)
            app->engine().frame(1.0 / 60);
        state.PauseTiming();
        rows = listedRows(*app);
        app.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = rows;
}
BENCHMARK(PatientListStart)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(10);

// The list opened again later in the same run, when nothing changed in the file.
void PatientListReturn(benchmark::State& state)
{
    auto app = openOn(ClinicFiles::instance().folder(static_cast<int>(state.range(0))));
    app->engine().loadSceneNow("S2buscarUsuario");
    app->engine().frame(1.0 / 60);
    for (auto _ : state) {
        state.PauseTiming();
        app->engine().loadSceneNow("S1login");
        state.ResumeTiming();
        app->engine().loadSceneNow("S2buscarUsuario");
        app->engine().frame(1.0 / 60);
    }
    state.counters["listed"] = listedRows(*app);
}
BENCHMARK(PatientListReturn)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first list start on a file written before the keys were kept, as a window plays it:
// frames go on while the list is made and its keys stored, without waiting for the worker.
// The time is until the list shows; the counter is the longest frame meanwhile.
void PatientListFirstStartOnAnOlderFile(benchmark::State& state)
{
    int patients = static_cast<int>(state.range(0));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = openOn(ClinicFiles::instance().freshCopy(patients));
        app->engine().setWaitForBackgroundWork(false);
        state.ResumeTiming();
        app->engine().loadSceneNow("S2buscarUsuario");
        auto begin = std::chrono::steady_clock::now();
        do {
            auto before = std::chrono::steady_clock::now();
            app->engine().frame(1.0 / 60);
            longest = std::max(longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        } while (
            listedRows(*app) == 0 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60));
        state.PauseTiming();
        if (listedRows(*app) != patients)
            state.SkipWithError("the list did not show every patient");
        app.reset();
        state.ResumeTiming();
    }
    state.counters["longestFrame_ms"] = longest;
}
BENCHMARK(PatientListFirstStartOnAnOlderFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(2);

// One keystroke in the search field and the frame that shows its result: the typed
// text alternates between `from` and `from` plus one letter.
void keystrokes(
    benchmark::State& state, std::string const& folder, std::string const& from, std::string const& letter)
{
    auto app = openOn(folder);
    auto& engine = app->engine();
    engine.loadSceneNow("S2buscarUsuario");
    engine.runFrames(2, 1.0 / 60);
    auto* field = engine.find("campoNombreTexto")->get<Platform::InputField>();
    field->setText(from);
    engine.runFrames(1, 1.0 / 60);
    field->activate();
    bool typed = false;
    int most = 0;
    for (auto _ : state) {
        if (typed)
            engine.queueInput({ Platform::InputEvent::Type::KeyDown, 0, {}, Platform::Key::Backspace });
        else
            engine.queueInput({ Platform::InputEvent::Type::Text, 0, {}, Platform::Key::Escape, letter });
        typed = !typed;
        engine.frame(1.0 / 60);
        most = std::max(most, listedRows(*app));
    }
    state.counters["listed"] = most;
}

// "a" and Backspace in turn: nearly every patient matches each time.
void SearchKeystroke(benchmark::State& state)
{
    keystrokes(state, ClinicFiles::instance().folder(static_cast<int>(state.range(0))), "", "a");
}
BENCHMARK(SearchKeystroke)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same in a clinic with its history: two finished sessions of six runs per patient.
void SearchKeystrokeWithHistory(benchmark::State& state)
{
    keystrokes(state, ClinicFiles::instance().history(static_cast<int>(state.range(0))).folder, "", "a");
}
BENCHMARK(SearchKeystrokeWithHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

// A name being typed: "lopez" and "lopez 1", so an accent-blind match among many.
void SearchKeystrokeNarrowing(benchmark::State& state)
{
    keystrokes(state, ClinicFiles::instance().folder(static_cast<int>(state.range(0))), "lopez ", "1");
}
BENCHMARK(SearchKeystrokeNarrowing)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The largest resident size of a program that opens the list and searches it once, run
// as a process of its own (bench_list_memory) so that nothing of this one counts.
void ListMaxResidentSize(benchmark::State& state)
{
    int patients = static_cast<int>(state.range(0));
    auto folder
        = patients > 0 ? ClinicFiles::instance().folder(patients) : ClinicFiles::instance().freshCopy(0);
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_list_memory";
    long kilobytes = -1;
    for (auto _ : state) {
        std::string command = "'" + program.string() + "' '" + folder + "'";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%ld", &kilobytes) != 1)
                kilobytes = -1;
            pclose(pipe);
        }
    }
    if (kilobytes < 0)
        state.SkipWithError("bench_list_memory did not report");
    state.counters["maxRSS_MB"] = static_cast<double>(kilobytes) / 1024.0;
}
BENCHMARK(ListMaxResidentSize)->Arg(0)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

// Storing one new patient, as the patient form's Save does, in a clinic of that size: the
// look-alike name check, the row, and its keys for the list.
void PatientSave(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    AccessBBDD db(ClinicFiles::instance().freshCopy(static_cast<int>(state.range(0))));
    db.patientIndex();
    int n = 0;
    for (auto _ : state) {
        if (db.createUser(
                "Paciente Nuevo " + std::to_string(n++), "1/1/1970", 1, "", "", "01/01/2024 10:00", 1, 0)
            <= 0)
            state.SkipWithError("the patient was not stored");
    }
}
BENCHMARK(PatientSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

// The program's own start on a clinic's file, up to the start screen's first frame: the
// file opened and checked, the schema and the indexes made sure of.
void ProgramStartOnAClinic(benchmark::State& state)
{
    auto folder = ClinicFiles::instance().folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto app = openOn(folder);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ProgramStartOnAClinic)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

double frameMs(Platform::Engine& engine)
{
    auto before = std::chrono::steady_clock::now();
    engine.frame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// The patient form's Save as a window plays it: the list shown, the form opened and
// filled, Save pressed, and frames going on without waiting for the worker until the list
// shows again. The time is from the press to the list; the counter is the longest frame
// meanwhile, the press and the return to the list included.
void PatientFormSaveFrames(benchmark::State& state)
{
    auto folder = ClinicFiles::instance().folder(static_cast<int>(state.range(0)));
    double longest = 0;
    int saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = openOn(folder);
        auto& engine = app->engine();
        engine.loadSceneNow("S2buscarUsuario");
        engine.runFrames(3, 1.0 / 60);
        engine.loadSceneNow("S2crearUsuario");
        engine.runFrames(2, 1.0 / 60);
        engine.find("campoNombre")
            ->get<Platform::InputField>()
            ->setText("Paciente Guardado " + std::to_string(saved++) + " " + std::to_string(state.range(0)));
        for (auto [name, value] :
            { std::pair { "ddDia", 12 }, { "ddMes", 3 }, { "ddAnyo", 40 }, { "ddSexo", 2 } })
            engine.find(name)->get<Platform::Dropdown>()->setValue(value);
        engine.runFrames(1, 1.0 / 60);
        engine.setWaitForBackgroundWork(false);
        auto screen = engine.canvasToScreen(engine.find("bSiguiente")->box().center());
        state.ResumeTiming();
        engine.queueInput({ Platform::InputEvent::Type::TouchDown, 1, screen });
        longest = std::max(longest, frameMs(engine));
        engine.queueInput({ Platform::InputEvent::Type::TouchUp, 1, screen });
        auto begin = std::chrono::steady_clock::now();
        do
            longest = std::max(longest, frameMs(engine));
        while ((engine.sceneName() != "S2buscarUsuario" || listedRows(*app) == 0)
            && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60));
        state.PauseTiming();
        if (engine.sceneName() != "S2buscarUsuario")
            state.SkipWithError("the form did not return to the list");
        engine.setWaitForBackgroundWork(true);
        app.reset();
        state.ResumeTiming();
    }
    state.counters["longestFrame_ms"] = longest;
}
BENCHMARK(PatientFormSaveFrames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The list's first start after another program renamed a patient, so that the copy of the
// list kept in the file no longer matches: frames go on without waiting for the worker
// until the list shows. The counter is the longest frame meanwhile.
void PatientListStartOnAChangedCopy(benchmark::State& state)
{
    int patients = static_cast<int>(state.range(0));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = ClinicFiles::instance().freshCopy(patients);
        AccessBBDD(folder).patientIndex();
        {
            SQLite::Database other(AccessBBDD::pathIn(folder), SQLite::OPEN_READWRITE);
            other.exec("update User set nombre = nombre || ' bis' where idUser = 7");
        }
        auto app = openOn(folder);
        app->engine().setWaitForBackgroundWork(false);
        state.ResumeTiming();
        app->engine().loadSceneNow("S2buscarUsuario");
        auto begin = std::chrono::steady_clock::now();
        do
            longest = std::max(longest, frameMs(app->engine()));
        while (listedRows(*app) == 0 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60));
        state.PauseTiming();
        if (listedRows(*app) != patients)
            state.SkipWithError("the list did not show every patient");
        app->engine().setWaitForBackgroundWork(true);
        app.reset();
        state.ResumeTiming();
    }
    state.counters["longestFrame_ms"] = longest;
}
BENCHMARK(PatientListStartOnAChangedCopy)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
