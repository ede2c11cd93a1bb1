// Opens the patient list of the data folder given as its argument, as the program does,
// searches it once, and prints the largest resident size the process reached, in
// kilobytes. A process of its own, so that nothing else the benchmarks did counts.
#include "QtForBench.h"
#include "app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/InputField.h"

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    {
        Application app({ argv[1], "", true });
        auto& engine = app.engine();
        engine.runFrames(2, 1.0 / 60);
        engine.loadSceneNow("S2buscarUsuario");
        engine.runFrames(2, 1.0 / 60);
        if (auto* field = engine.find("campoNombreTexto")) {
            field->get<Platform::InputField>()->setText("a");
            engine.runFrames(2, 1.0 / 60);
            field->get<Platform::InputField>()->setText("");
            engine.runFrames(2, 1.0 / 60);
        }
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        std::fflush(stdout);
    }
    return 0;
}
