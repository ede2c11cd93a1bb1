// A settings.ini of any content, read through the settings the program keeps.
#include "fuzz/FuzzSupport.h"
#include "platform/services/Display.h"
#include "platform/services/Settings.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    // The program reads its settings with a GUI application running, as here.
    static int argc = 1;
    static char name[] = "fuzz_settings";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* qt = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)qt;
    Fuzz::quietLog();
    auto path = Fuzz::folder() / "settings.ini";
    Fuzz::writeFile(path, Fuzz::text(data, size));
    Platform::Settings settings(path.string());
    for (char const* key : { "dpi", "dpiDiagonal", "grafoGrid", "logoUrl", "keyboardProgram" }) {
        (void)settings.hasKey(key);
        (void)settings.getFloat(key, 1);
        (void)settings.getString(key);
    }
    (void)Platform::Display::storedDensity(settings);
    return 0;
}
