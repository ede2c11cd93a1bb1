/*
 * Each text passes through one shared state: it is stamped and split into component and message
 * for stderr and the log file, then kept unformatted in memory for contains() and captured().
 * Messages from Qt's handler take the same path. Until setFile() has opened a file, output goes to
 * stderr alone, and quiet mode silences stderr but neither the file nor the memory.
 */
#include "platform/services/Log.h"

#include <QDateTime>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace Platform {

namespace {
struct LogState {
    std::ofstream file;
    std::vector<std::string> captured;
    bool quiet { false };
    // A worker thread that writes a file logs its failure too.
    std::recursive_mutex mutex;
};

LogState& state()
{
    // Built on first use, so a line logged during static initialisation already finds it ready.
    static LogState s;
    return s;
}
} // namespace

namespace {

bool componentChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
}

// "Name: message" or "Name method: message", the way the components write their lines.
size_t componentLength(std::string_view text)
{
    // The colon must be followed by a blank, so "Log::line: x" splits after "line" and not inside
    // the "::".
    size_t colon = text.find(": ");
    if (colon == std::string_view::npos || colon == 0 || colon > 60)
        return 0;
    auto head = text.substr(0, colon);
    if (!((head[0] >= 'A' && head[0] <= 'Z') || (head[0] >= 'a' && head[0] <= 'z')))
        return 0;
    int spaces = 0;
    for (char c : head) {
        if (c == ' ')
            ++spaces;
        else if (!componentChar(c))
            return 0;
    }
    // Two or more blanks mean an ordinary sentence: "could not read the file: x" has four and
    // stays whole.
    return spaces <= 1 ? colon : 0;
}

} // namespace

std::string Log::format(std::string_view text)
{
    auto stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
    size_t n = componentLength(text);
    std::string component = n ? std::string(text.substr(0, n)) : std::string("Marevo");
    // Skips the colon and its blank: for "Qt: hello" n is 2 and the message starts at 4.
    std::string_view message = n ? text.substr(n + 2) : text;
    std::string out;
    out.reserve(stamp.size() + component.size() + message.size() + 4);
    out += stamp;
    out += " [";
    out += component;
    out += "] ";
    out += message;
    return out;
}

void Log::line(std::string_view text)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Formatting is skipped when neither stderr nor a file would receive the line.
    if (!s.quiet || s.file.is_open()) {
        std::string formatted = format(text);
        if (!s.quiet) {
            std::fwrite(formatted.data(), 1, formatted.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (s.file.is_open()) {
            s.file << formatted << '\n';
            // Flushed line by line, so that what was logged before an abort is already out of the
            // stream's buffer.
            s.file.flush();
        }
    }
    s.captured.emplace_back(text);
    // A run of many hours must not grow without bound; tests only look at recent lines.
    if (s.captured.size() > 10000)
        s.captured.erase(s.captured.begin(), s.captured.begin() + 5000);
}

void Log::setFile(std::string const& path)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open())
        s.file.close();
    s.file.open(path, std::ios::app);
    // line() locks the mutex already held here, which works only because it is recursive.
    if (!s.file.is_open())
        line("Log: cannot write the log file " + path + "; logging to stderr only");
}

void Log::takeQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, QMessageLogContext const& context, QString const& message) {
        // Said better elsewhere, or of no meaning to whoever reads the log: a missing
        // audio output is one line of the click sound's, which says what it means.
        bool noise = message.startsWith("PulseAudioService:") || message.contains("XDG_RUNTIME_DIR")
            || QLatin1String(context.category ? context.category : "")
                   .startsWith(QLatin1String("qt.multimedia"));
        // Critical and fatal messages get through even when they match the noise patterns.
        if (noise && type != QtFatalMsg && type != QtCriticalMsg)
            return;
        line("Qt: " + message.toStdString());
        // Aborts only after the line is written, so the log shows the cause.
        if (type == QtFatalMsg)
            std::abort();
    });
}

void Log::beginCapture()
{
    std::lock_guard lock(state().mutex);
    state().captured.clear();
}

std::vector<std::string> const& Log::captured()
{
    return state().captured;
}

bool Log::contains(std::string_view needle)
{
    std::lock_guard lock(state().mutex);
    // Each line is searched by itself, so a needle spanning two lines is not found.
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
    // The precision limits the print to the view's length, since a string_view need not end in a
    // zero byte.
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %.*s\n", file, line, condition,
        static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace Platform
