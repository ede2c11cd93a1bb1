#include "BenchSession.h"
#include "platform/services/Services.h"
#include "reports/ReportControls.h"
#include "reports/TabSnapshots.h"
#include "reports/pdfBuilder.h"

#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// The session results screen of a session with runs of all six exercises.
struct ResultsScreen {
    BenchSession session;
    ReportControls* controls { nullptr };

    explicit ResultsScreen(char const* name)
        : session(name, Usuario(-1, "Bench Núñez", 1, "Artrosis", "Diestro", "1", "1", "1950"),
            { 0, 1, 2, 3, 4, 5 })
    {
        char const* rows[6]
            = { "10;1;0.45;0.45;0.5;", "3;4;2;5;1;1;1;1;1;1;", "1;2;3;4;8;9;10;11;1;1;1;1;0;0;0;0;",
                  "2.5;9.1;1;", "0.42;0.38;0.51;0.77;1;1;1;1;;;;;", "21.5;3;1;1;" };
        int const idSesion = session.patient().idSesion;
        for (int id = 0; id < 6; ++id) {
            for (int k = 0; k < 3; ++k)
                session.acceso().createEjercicio(Ejercicio(id, idSesion, rows[id]), 0);
        }
        auto& engine = session.engine();
        engine.loadSceneNow("S9resultados");
        engine.setRenderingEnabled(false);
        engine.runFrames(90, 1.0 / 60);
        controls = engine.find("Canvas")->get<ReportControls>();
    }

    TabSnapshots::Paths capture()
    {
        std::optional<TabSnapshots::Paths> paths;
        controls->snapshots->TakeScreenShot([&](TabSnapshots::Paths const& p) { paths = p; });
        while (!paths)
            session.engine().frame(1.0 / 60);
        return *paths;
    }
};

} // namespace

// Render, cut, scale and write as JPEG the patient page and the three exercise tabs.
static void FourTabSnapshots(benchmark::State& state)
{
    ResultsScreen screen("marevo-bench-snapshots");
    for (auto _ : state) {
        auto paths = screen.capture();
        benchmark::DoNotOptimize(paths);
    }
}
BENCHMARK(FourTabSnapshots)->Unit(benchmark::kMillisecond);

namespace {

// One results screen whose snapshots both the report and its peer are made from.
struct ReportPictures {
    ResultsScreen screen { "marevo-bench-report" };
    TabSnapshots::Paths paths = screen.capture();
    std::string resources = screen.session.engine().services().resourcePath("MediaPosturographyReport");
    std::string background = resources + "/background.jpg";
    std::string logo = resources + "/logo_informe.jpg";

    std::vector<std::string> files() const { return { background, logo, paths[1], paths[2], paths[3] }; }
};

ReportPictures& reportPictures()
{
    static ReportPictures pictures;
    return pictures;
}

// img2pdf runs in Python: each conversion is timed inside one interpreter, as a library
// call, so that the interpreter's start is not counted against it. Its file is written
// as the report's is, through a temporary synced to the disk, renamed into place and the
// folder synced, so that both pay for the same durability. Each line gives the elapsed
// and the processor seconds.
char const* const img2pdfTimer = R"(
import os, sys, time, img2pdf
out, count, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
folder = os.path.dirname(out)
for _ in range(count):
    start, cpu = time.perf_counter(), time.process_time()
    with open(out + ".part", "wb") as f:
        f.write(img2pdf.convert(files))
        f.flush()
        os.fsync(f.fileno())
    os.rename(out + ".part", out)
    d = os.open(folder, os.O_RDONLY)
    os.fsync(d)
    os.close(d)
    print(time.perf_counter() - start, time.process_time() - cpu)
)";

} // namespace

// The four-page report from those snapshots, over the background, with the logo: the
// patient page in text with embedded fonts, every picture stored once. As in the program,
// the snapshots are known whole from their writing and the background and logo from the
// first report; PdfDocumentTest shows a picture changed on disk checked again.
// Its peer below puts the same five pictures into a PDF; the goal is within twice its time.
static void FourPageReport(benchmark::State& state)
{
    auto& pictures = reportPictures();
    auto out = (pictures.screen.session.dir / "report.pdf").string();
    for (auto _ : state) {
        auto error = pictures.screen.controls->builder->buildNow(pictures.resources,
            { true, true, true, true, true, true }, pictures.paths, pictures.background, out, 1);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(FourPageReport)->Unit(benchmark::kMillisecond);

// The peer: img2pdf putting the same five JPEGs into a PDF, one page each, in the same run.
static void Img2pdfSamePictures(benchmark::State& state)
{
    auto& pictures = reportPictures();
    QStringList arguments { "-c", img2pdfTimer,
        QString::fromStdString((pictures.screen.session.dir / "img2pdf.pdf").string()),
        QString::number(state.max_iterations) };
    for (auto const& file : pictures.files())
        arguments << QString::fromStdString(file);
    QProcess python;
    python.start("/usr/bin/python3", arguments);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        state.SkipWithError(
            "img2pdf is not installed (Debian's img2pdf), so there is no peer to compare with");
        return;
    }
    std::vector<double> seconds;
    double processor = 0;
    for (auto const& line :
        QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        auto figures = line.split(' ');
        seconds.push_back(figures.value(0).toDouble());
        processor += figures.value(1).toDouble();
    }
    if (seconds.size() != static_cast<std::size_t>(state.max_iterations)) {
        state.SkipWithError("img2pdf gave fewer timings than conversions asked for");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state)
        state.SetIterationTime(seconds[i++]);
    // The benchmark's own processor column is this process's, not the interpreter's.
    state.counters["python_cpu_ms"] = processor * 1000 / static_cast<double>(seconds.size());
}
BENCHMARK(Img2pdfSamePictures)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
