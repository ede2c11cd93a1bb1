#include "app/Application.h"
#include "app/FrameStats.h"
#include "app/ScenarioRunner.h"
#include "app/WindowHost.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
        "usage: marevo [--fullscreen] [--data-dir DIR] [--resources DIR]\n"
        "       marevo --offscreen --script FILE.scn [--frame-stats] [--data-dir DIR] [--resources DIR]\n");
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

} // namespace

int main(int argc, char** argv)
{
    bool offscreen = false;
    bool fullscreen = false;
    bool frameStats = false;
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
        else if (arg == "--fullscreen")
            fullscreen = true;
        else if (arg == "--frame-stats")
            frameStats = true;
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
    if (frameStats && script.empty()) {
        std::fprintf(stderr, "marevo: --frame-stats times the frames of a script; add --script FILE.scn\n");
        return 2;
    }
    if (!script.empty() && !offscreen) {
        std::fprintf(stderr, "marevo: --script runs without a window; add --offscreen\n");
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

    app.engine().setStrict(false);
    WindowHost window(app.engine());
    if (fullscreen)
        window.showFullScreen();
    else if (QScreen* s = window.screen(); s && WindowHost::isTablet(*s))
        window.showFullScreen();
    else
        window.show();
    return qtApp.exec();
}
