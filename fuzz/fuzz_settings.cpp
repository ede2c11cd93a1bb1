// A settings.ini of any content, read through the settings the program keeps.
#include "fuzz/FuzzSupport.h"
#include "platform/services/Display.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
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
