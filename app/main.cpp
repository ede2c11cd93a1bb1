#include "app/Application.h"
#include "app/ClinicSyncCommand.h"
#include "app/FrameStats.h"
#include "app/ScenarioRunner.h"
#include "app/WindowHost.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void usage()
{
    std::fprintf(stderr,
        "usage: marevo [--fullscreen] [--data-dir DIR] [--resources DIR]\n"
        "       marevo --offscreen --script FILE.scn [--frame-stats] [--data-dir DIR] [--resources DIR]\n"
        "       marevo --window --script FILE.scn [--frame-stats] [--data-dir DIR] [--resources DIR]\n"
        "       marevo --sync [--data-dir DIR]\n");
}

std::string screenDescription()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return "none found";
    QSize size = s->size();
    char text[256];
    std::snprintf(text, sizeof text, "\"%s\" %d x %d at ratio %.2f, %.0f dots per inch, %.0f Hz",
        s->name().toStdString().c_str(), size.width(), size.height(), s->devicePixelRatio(),
        s->physicalDotsPerInch(), s->refreshRate());
    return text;
}

// Holds a scripted window's frames to the runner's fixed rate on the steady clock, so
// that the window lives as long as the scenario says, and input the window system
// delivers meanwhile arrives between frames as it would in use.
class ScriptPacer {
public:
    void wait(double dt)
    {
        auto now = std::chrono::steady_clock::now();
        if (!m_started || now - m_next > std::chrono::milliseconds(250)) {
            // The first frame, or after a stall (a slow step, a screenshot): the rate
            // starts again from now rather than hurrying to catch up.
            m_started = true;
            m_next = now;
        }
        while (now < m_next) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_next - now).count();
            QEventLoop loop;
            QTimer::singleShot(std::max<long long>(1, left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
            now = std::chrono::steady_clock::now();
        }
        m_next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(dt));
    }

private:
    bool m_started { false };
    std::chrono::steady_clock::time_point m_next;
};

int playScript(Platform::ScenarioRunner& runner, std::string const& script, bool frameStats)
{
    FrameStats stats;
    if (frameStats)
        runner.setFrameStats(&stats);
    auto result = runner.runFile(script);
    for (auto const& line : stats.lines())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (!result.ok) {
        std::fprintf(stderr, "FAILED %s\n", result.message.c_str());
        return 1;
    }
    std::fprintf(stderr, "passed %s\n", script.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Frames and pictures (7 MB at 1620 by 1080) are taken from and given back to the
    // system each time. Left to itself the allocator raises this bound after the first
    // such picture is freed and keeps the later ones in its heap, where a frame freed
    // after a capture's copy holds its pages, about 10 MB more at the session's peak.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    bool offscreen = false;
    bool windowed = false;
    bool fullscreen = false;
    bool frameStats = false;
    bool sync = false;
    std::string script;
    Application::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](char const* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "marevo: %s needs a value\n", name);
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--offscreen")
            offscreen = true;
        else if (arg == "--window")
            windowed = true;
        else if (arg == "--fullscreen")
            fullscreen = true;
        else if (arg == "--frame-stats")
            frameStats = true;
        else if (arg == "--sync")
            sync = true;
        else if (arg == "--script")
            script = value("--script");
        else if (arg == "--data-dir")
            options.dataFolder = value("--data-dir");
        else if (arg == "--resources")
            options.resourcesFolder = value("--resources");
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "marevo: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    if (sync) {
        if (offscreen || windowed || fullscreen || !script.empty()) {
            std::fprintf(stderr, "marevo: --sync runs on its own, without a window or a script\n");
            return 2;
        }
        return ClinicSyncCommand::run(argc, argv, options.dataFolder);
    }
    if (frameStats && script.empty()) {
        std::fprintf(stderr, "marevo: --frame-stats times the frames of a script; add --script FILE.scn\n");
        return 2;
    }
    if (offscreen && windowed) {
        std::fprintf(stderr, "marevo: --offscreen and --window exclude each other; choose one\n");
        return 2;
    }
    if (windowed && script.empty()) {
        std::fprintf(stderr, "marevo: --window plays a scenario in a window; add --script FILE.scn\n");
        return 2;
    }
    if (windowed && fullscreen) {
        std::fprintf(stderr, "marevo: --window plays in an ordinary window; leave out --fullscreen\n");
        return 2;
    }
    if (!script.empty() && !offscreen && !windowed) {
        std::fprintf(stderr,
            "marevo: --script needs --offscreen (without a window) or --window (in a window on this "
            "display)\n");
        return 2;
    }
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef __linux__
    // Qt would abort over its platform plugin; one line says what to do instead.
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
            "marevo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); without a window run a "
            "scenario: "
            "marevo --offscreen --script FILE.scn\n");
        return 2;
    }
#endif

    Platform::Log::takeQtMessages();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("marevo");
    QApplication::setOrganizationName("marevo");
    options.offscreen = offscreen;
    if (!offscreen)
        options.screen = screenDescription();
    Application app(options);

    if (offscreen) {
        if (script.empty()) {
            std::fprintf(stderr, "marevo: --offscreen needs --script FILE.scn\n");
            return 2;
        }
        Platform::ScenarioRunner runner(app.engine());
        return playScript(runner, script, frameStats);
    }

    if (windowed) {
        // An ordinary window at the opening size, even on a tablet, so that the run shows
        // what the display reports at that size.
        WindowHost window(app.engine(), WindowHost::Pacing::Script);
        window.show();
        if (!window.waitUntilShown(10000)) {
            std::fprintf(stderr, "marevo: the window system did not show the window within 10 s\n");
            return 1;
        }
        Platform::ScenarioRunner runner(app.engine());
        ScriptPacer pacer;
        runner.setFrameDriver(
            { [&pacer](double dt) { pacer.wait(dt); }, [&window](double dt) { window.scriptFrame(dt); } });
        runner.setWindowCapture([&window](std::string const& path) {
            QImage picture = window.picture();
            return !picture.isNull() && picture.save(QString::fromStdString(path), "PNG");
        });
        return playScript(runner, script, frameStats);
    }

    app.engine().setStrict(false);
    // A window goes on drawing while a capture is written; its result comes when it is ready.
    app.engine().setWaitForBackgroundWork(false);
    WindowHost window(app.engine());
    if (fullscreen)
        window.showFullScreen();
    else if (QScreen* s = window.screen(); s && WindowHost::isTablet(*s))
        window.showFullScreen();
    else
        window.show();
    return qtApp.exec();
}
