#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The application log: every line goes to stderr and, once a data folder is known,
// to "marevo.log" inside it, as the local time to the millisecond, the component and
// the message. A text that begins with its component ("AccessBBDD: cannot open ...")
// has it split off; any other text is the program's own. Tests read the texts back,
// without time or component, through captured().
class Log {
public:
    static void line(std::string_view text);
    // The line as it is written: "2026-03-02 14:05:09.042 [AccessBBDD] cannot open ...".
    static std::string format(std::string_view text);
    // Qt's own warnings become log lines of the component "Qt".
    static void takeQtMessages();
    static void setFile(std::string const& path);

    // Lines written since the last call of beginCapture(), for tests.
    static void beginCapture();
    static std::vector<std::string> const& captured();
    static bool contains(std::string_view needle);
    static void setQuiet(bool quiet);
};

} // namespace Platform

// A programmer mistake: the message names the function and what to do instead.
#define MV_ASSERT(condition, message)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::Platform::assertionFailed(#condition, message, __FILE__, __LINE__);                            \
    } while (0)

namespace Platform {
[[noreturn]] void assertionFailed(
    char const* condition, std::string_view message, char const* file, int line);
}
