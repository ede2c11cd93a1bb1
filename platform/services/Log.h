#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The application log: every line goes to stderr and, once a data folder is known,
// to "marevo.log" inside it. Tests read the lines back through capture().
class Log {
public:
    static void line(std::string_view text);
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
