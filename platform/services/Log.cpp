#include "platform/services/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Platform {

namespace {
struct LogState {
    std::ofstream file;
    std::vector<std::string> captured;
    bool quiet { false };
};

LogState& state()
{
    static LogState s;
    return s;
}
} // namespace

void Log::line(std::string_view text)
{
    auto& s = state();
    if (!s.quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file << text << '\n';
        s.file.flush();
    }
    s.captured.emplace_back(text);
    // A run of many hours must not grow without bound; tests only look at recent lines.
    if (s.captured.size() > 10000)
        s.captured.erase(s.captured.begin(), s.captured.begin() + 5000);
}

void Log::setFile(std::string const& path)
{
    auto& s = state();
    if (s.file.is_open())
        s.file.close();
    s.file.open(path, std::ios::app);
    if (!s.file.is_open())
        line("Log: cannot write the log file " + path + "; logging to stderr only");
}

void Log::beginCapture()
{
    state().captured.clear();
}

std::vector<std::string> const& Log::captured()
{
    return state().captured;
}

bool Log::contains(std::string_view needle)
{
    for (auto const& l : state().captured) {
        if (l.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

void Log::setQuiet(bool quiet)
{
    state().quiet = quiet;
}

void assertionFailed(char const* condition, std::string_view message, char const* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %.*s\n", file, line, condition,
        static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace Platform
