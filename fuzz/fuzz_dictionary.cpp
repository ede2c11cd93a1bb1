// The dictionary's XML text, read as at start and then asked for texts.
#include "core/Dictionary.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    Dictionary dictionary;
    bool read = dictionary.read(std::string(Fuzz::text(data, size)));
    // A read that fails must leave no languages behind, not a partly filled dictionary.
    if (!read && dictionary.count() != 0)
        std::abort();
    // Runs one past each end: with two languages it asks for -1, 0, 1 and 2, so text must cope
    // with an invalid index.
    for (int language = -1; language <= dictionary.count(); ++language) {
        (void)dictionary.text(language, "S1login");
        if (language >= 0 && language < dictionary.count()) {
            for (auto const& [key, value] : dictionary.languages[static_cast<std::size_t>(language)])
                (void)dictionary.text(language, key);
        }
    }
    return 0;
}
