#pragma once

#include "platform/engine/Geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FrameStats;

namespace Platform {

class Component;
class Engine;
class Object;

// Plays a scenario file against a running engine: one step a line, input steps queued
// for the next frame, expectations checked at once. The first step that does not hold
// ends the run with the line and the reason.
class ScenarioRunner {
public:
    struct Result {
        bool ok { true };
        std::string message;
    };
    using Step = std::function<std::string(std::vector<std::string> const& words)>;

    explicit ScenarioRunner(Engine& engine);

    // Fails with a clear message for a folder, an unreadable file, a file without any
    // step, and at the first line longer than 1 MB or holding a NUL byte. A UTF-8
    // byte-order mark at the start is skipped.
    Result runFile(std::string const& path);
    Result runText(std::string const& text, std::string const& sourceName);

    // Splits a line into words: blanks separate them, double quotes group them, and
    // \" \\ \n stand for a quote, a backslash and a line break inside quotes.
    static bool splitWords(std::string const& line, std::vector<std::string>& words, std::string& error);

    double frameTime() const { return m_dt; }

    // Resolves NAME, @HANDLER or @HANDLER(ARG) to an object; an empty error means found.
    Object* resolve(std::string const& name, std::string& error) const;

    // Presses the control at its centre through the same path as a finger.
    std::string pressAt(Object& object);
    void runFrames(int count);
    // Every frame the run takes from now on is timed with a steady clock into `stats`,
    // under the scene loaded when the frame began.
    void setFrameStats(FrameStats* stats) { m_frameStats = stats; }
    // Runs each frame through a window that shows the run: `pace` waits for the frame's
    // turn (untimed), `frame` runs the engine's frame with the time it is given.
    struct FrameDriver {
        std::function<void(double dt)> pace;
        std::function<void(double dt)> frame;
    };
    void setFrameDriver(FrameDriver driver) { m_frameDriver = std::move(driver); }
    // Writes the picture a window shows for `screenshot window FILE.png`; without one the
    // step fails, since offscreen there is no window to take it from.
    void setWindowCapture(std::function<bool(std::string const& path)> capture)
    {
        m_windowCapture = std::move(capture);
    }

private:
    // The steps that play input and those that check the screen, each group registered
    // from the file that holds it.
    void addInputSteps();
    void addCheckSteps();
    // "expected: USAGE" when a step has not `n` words; empty when it has.
    static std::string need(std::vector<std::string> const& w, size_t n, char const* usage);
    static std::string describe(Object const& o);
    static bool parseNumber(std::string const& word, double& out);
    std::string runStep(std::vector<std::string> const& words);
    // What makes the screen as it stands hard to read: each text drawn below the smallest
    // size and each pair of texts printed over each other; empty when there is none.
    std::string unreadableText();
    int freeFingerId() const;
    // Takes a trailing +MS off an input step's words: the event's time, MS milliseconds
    // after the last frame's tick; none when the step has no offset.
    std::string takeOffset(std::vector<std::string>& words, std::optional<double>& time) const;

    Engine& m_engine;
    double m_dt { 1.0 / 60.0 };
    std::map<std::string, Step> m_steps;
    std::vector<int> m_heldFingers;
    // Where each finger last was, so that its lift carries the place, as a device's does.
    std::map<int, Vec2> m_fingerAt;
    FrameStats* m_frameStats { nullptr };
    FrameDriver m_frameDriver;
    std::function<bool(std::string const& path)> m_windowCapture;
    // Steps run by the last runText, so that a file without any fails.
    int m_lastStepCount { 0 };
    // The file whose steps run, which an included file's path is relative to.
    std::string m_currentFile;
    int m_includeDepth { 0 };
};

} // namespace Platform
