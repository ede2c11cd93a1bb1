// Scenario text played against the whole program without a window, as
// `marevo --offscreen --script` plays a file. Every input starts again on the start
// screen. Inputs that would write pictures wherever they name, or run for a long while,
// are left out: they test nothing the runner does not already refuse.
#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"

#include <QGuiApplication>

namespace {

bool playable(std::string_view text)
{
    for (auto const& line : Fuzz::lines(text, 64)) {
        std::vector<std::string> words;
        std::string error;
        if (!Platform::ScenarioRunner::splitWords(line, words, error))
            return true; // the runner fails it at once
        if (words.empty())
            continue;
        if (words[0] == "screenshot" || words[0] == "dt")
            return false;
        // At most a second of frames per step.
        if ((words[0] == "frames" || words[0] == "wait") && words.size() > 1) {
            double amount = std::strtod(words[1].c_str(), nullptr);
            if (!(amount <= (words[0] == "frames" ? 60 : 1)))
                return false;
        }
    }
    return true;
}

Application& application()
{
    static int argc = 1;
    static char name[] = "fuzz_scenario";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* qt = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)qt;
    static Application* app = new Application({ (Fuzz::folder() / "data").string(), "", true });
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    auto text = Fuzz::text(data, size);
    if (size > 4096 || text.find('\0') != std::string_view::npos || !playable(text))
        return 0;
    auto& app = application();
    app.engine().loadSceneNow("S1login");
    Platform::ScenarioRunner runner(app.engine());
    (void)runner.runText(std::string(text), "fuzz.scn");
    return 0;
}
