/*
 * Runs a scenario by cutting its text into lines, each line into words, and handing the words to
 * the handler stored in a map under the first word. A handler returns an empty string when its
 * step held and the reason when it did not, and the first reason ends the run with source and line
 * number put before it. Files go from runFile through runText to runStep, and an include step
 * enters runFile again from inside a handler. The frame length, the file being run and the include
 * depth are shared by the steps, so a step can change how later ones behave.
 */
#include "app/ScenarioRunner.h"

#include "app/FrameStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

namespace Platform {

// The count `n` includes the step's own name, so "frames N" needs 2.
std::string ScenarioRunner::need(std::vector<std::string> const& w, size_t n, char const* usage)
{
    return w.size() == n ? std::string {} : std::string("expected: ") + usage;
}

std::string ScenarioRunner::describe(Object const& o)
{
    return "\"" + o.name() + "\"";
}

// Leaves `out` untouched when it returns false, so a caller may read it only after a true.
bool ScenarioRunner::parseNumber(std::string const& word, double& out)
{
    // NaN and the infinities are the float text form's too, but no step can run with them.
    auto v = Numbers::parseFloat(word);
    if (!v || !std::isfinite(*v))
        return false;
    out = *v;
    return true;
}

// The handlers capture `this`, so they can be called only while this runner exists at the same
// address.
ScenarioRunner::ScenarioRunner(Engine& engine)
    : m_engine(engine)
{
    m_steps["frames"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 2, "frames N"); !e.empty())
            return e;
        auto n = Numbers::parseInt(w[1]);
        if (!n || *n < 0)
            return "frames takes a whole number";
        runFrames(*n);
        return {};
    };
    m_steps["wait"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 2, "wait SECONDS"); !e.empty())
            return e;
        double s;
        // The quotient is checked before the cast below, since a frame count beyond int could not
        // be converted. Dividing is possible because the dt step refuses zero.
        if (!parseNumber(w[1], s) || s < 0 || s / m_dt > std::numeric_limits<int>::max())
            return "wait takes a number of seconds";
        // Time is rounded to the nearest whole frame: at the default 1/60 s, "wait 0.5" runs 30
        // frames, "wait 0.01" (0.6 frames) runs 1 and "wait 0.005" (0.3) runs none.
        runFrames(static_cast<int>(std::llround(s / m_dt)));
        return {};
    };
    m_steps["include"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 2, "include FILE"); !e.empty())
            return e;
        // Steps that several scenarios share (the same walk in two languages and two
        // window sizes); a file includes no deeper than a few levels, so a loop ends.
        if (m_includeDepth >= 4)
            return "include goes deeper than 4 files: does a file include itself?";
        std::filesystem::path path(w[1]);
        if (path.is_relative())
            path = std::filesystem::path(m_currentFile).parent_path() / path;
        // The raised depth also tells runText to leave m_currentFile alone. The file, step count
        // and depth are all put back before the result is looked at, so a failed include leaves
        // them as they were too.
        ++m_includeDepth;
        std::string outer = std::exchange(m_currentFile, path.string());
        // runText sets the count to zero for the included file. Putting the old value back makes
        // the whole include count as one step of the outer file.
        int steps = m_lastStepCount;
        auto result = runFile(path.string());
        m_currentFile = outer;
        m_lastStepCount = steps;
        --m_includeDepth;
        // The inner message already names the included file and its line; the outer runText then
        // adds the line that holds the include.
        return result.ok ? std::string {} : result.message;
    };
    m_steps["dt"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 2, "dt SECONDS"); !e.empty())
            return e;
        double s;
        if (!parseNumber(w[1], s) || s <= 0)
            return "dt takes a positive number of seconds";
        // Applies from the next frame on, and also changes how many frames a wait takes and how
        // large an input offset may be.
        m_dt = s;
        return {};
    };
    addInputSteps();
    addCheckSteps();
}

// Returns an error text, or empty both when there was no offset and when one was taken; `time`
// tells the two apart. The offset word is removed only once it is valid, so the caller can then
// count the remaining words as usual.
std::string ScenarioRunner::takeOffset(std::vector<std::string>& words, std::optional<double>& time) const
{
    time.reset();
    if (words.size() < 2 || words.back().empty() || words.back()[0] != '+')
        return {};
    double ms;
    if (!parseNumber(words.back().substr(1), ms))
        return "the offset " + words.back() + " is not +MS with MS in milliseconds";
    // At 1/60 s a frame lasts about 16.67 ms, so "+5" gives the engine's time plus 0.005 s while
    // "+20" is refused: it would fall past the next tick, at which the event is delivered.
    double frameMs = m_dt * 1000.0;
    if (ms < 0 || ms >= frameMs)
        return "the offset " + words.back() + " must lie inside the frame: 0 <= MS < "
            + Numbers::formatFloat(static_cast<float>(frameMs));
    // The event happened MS after the last frame's tick and is delivered at the next one.
    time = m_engine.time() + ms / 1000.0;
    words.pop_back();
    return {};
}

// Joins three kinds of findings, texts that are too small, that overlap or that are cut, one to a
// line. The two-space indent matches the one runText puts before a step's error.
std::string ScenarioRunner::unreadableText()
{
    TextAudit audit = m_engine.auditText();
    auto problems = audit.textsSmallerThan(Theme::textMinimum);
    for (auto& overlap : audit.overlappingTexts())
        problems.push_back(std::move(overlap));
    for (auto& cut : audit.cutTexts())
        problems.push_back(std::move(cut));
    std::string message;
    for (auto const& problem : problems)
        message += (message.empty() ? "" : "\n  ") + problem;
    return message;
}

// Gives the lowest id not held: with 0 and 2 down it returns 1. The id is not reserved, so two
// calls in a row return the same one.
int ScenarioRunner::freeFingerId() const
{
    int id = 0;
    while (std::find(m_heldFingers.begin(), m_heldFingers.end(), id) != m_heldFingers.end())
        ++id;
    return id;
}

void ScenarioRunner::runFrames(int count)
{
    // The engine can run the whole batch itself when no frame has to be timed or passed to a
    // window.
    if (!m_frameStats && !m_frameDriver.frame) {
        m_engine.runFrames(count, m_dt);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (m_frameDriver.pace)
            m_frameDriver.pace(m_dt);
        // Read before the frame runs, because the frame may load another scene and its cost
        // belongs to the one it started in.
        std::string scene = m_engine.sceneName();
        // What the worker thread does is not the frame's cost; a run waits for it
        // between frames so that it plays the same every time.
        m_engine.settleBackgroundWork();
        auto begin = std::chrono::steady_clock::now();
        if (m_frameDriver.frame)
            m_frameDriver.frame(m_dt);
        else
            m_engine.frame(m_dt);
        if (!m_frameStats)
            continue;
        std::chrono::duration<double, std::milli> cost = std::chrono::steady_clock::now() - begin;
        m_frameStats->record(scene, cost.count());
    }
}

// Refuses the press with a reason unless a finger at the control's centre would really reach it.
// On success it has advanced the run by two frames, one with the finger down and one with it
// lifted.
std::string ScenarioRunner::pressAt(Object& o)
{
    if (!o.activeInHierarchy())
        return describe(o) + " is hidden";
    // When several components are press targets, the last one is taken.
    Component* control = nullptr;
    for (auto const& c : o.components()) {
        if (c->isPressTarget())
            control = c.get();
    }
    if (!control)
        return describe(o) + " is not a control that can be pressed";
    if (!control->isInteractable() || !control->enabled())
        return describe(o) + " is not interactable";
    Vec2 centre = o.box().center();
    // The engine's own hit test decides. Another control on top is named in the error; a null
    // result means that something which is not a control takes the touch.
    Component* top = m_engine.pressTargetAt(centre);
    if (top != control)
        return describe(o) + " is covered"
            + (top ? " by \"" + top->object().name() + "\"" : std::string(" by a panel"));
    // The lowest free id keeps this tap apart from fingers that earlier steps still hold down. It
    // is not entered in m_heldFingers, since the finger is lifted before the method returns.
    int id = freeFingerId();
    Vec2 screen = m_engine.canvasToScreen(centre);
    m_engine.queueInput({ InputEvent::Type::TouchDown, id, screen });
    // Down and up go into separate frames. The position was worked out beforehand and `o` is not
    // used again, so it does not matter if the press changes the scene.
    runFrames(1);
    m_engine.queueInput({ InputEvent::Type::TouchUp, id, screen });
    runFrames(1);
    return {};
}

// A plain name goes to the engine's own lookup, which may return a hidden object. A name with @
// searches the active objects for a component that runs the handler, and succeeds only with
// exactly one match, so a step never picks silently among several.
Object* ScenarioRunner::resolve(std::string const& name, std::string& error) const
{
    error.clear();
    if (name.empty() || name[0] != '@') {
        Object* o = m_engine.find(name);
        if (!o)
            error = "there is no object \"" + name + "\" in the scene \"" + m_engine.sceneName() + "\"";
        return o;
    }
    std::string handler = name.substr(1);
    std::optional<std::string> argument;
    // "@open(3)" becomes handler "open" with argument "3", and "@open()" has an empty argument.
    // Plain "@open" passes no argument at all, which runsHandler receives as nullopt.
    if (auto open = handler.find('('); open != std::string::npos && handler.back() == ')') {
        argument = handler.substr(open + 1, handler.size() - open - 2);
        handler = handler.substr(0, open);
    }
    std::vector<Object*> found;
    std::function<void(Object&)> walk = [&](Object& o) {
        // Returning here leaves out the whole subtree, so children of an inactive parent are not
        // found even if they are active themselves.
        if (!o.activeSelf() || o.pendingDestroy())
            return;
        for (auto const& c : o.components()) {
            if (c->runsHandler(
                    handler, argument ? std::optional<std::string_view>(*argument) : std::nullopt)) {
                found.push_back(&o);
                // One match is enough: an object with two matching components must not count as
                // two and make the name ambiguous.
                break;
            }
        }
        for (auto const& child : o.children())
            walk(*child);
    };
    walk(m_engine.sceneRoot());
    // Controls that outlive scenes hang under this second root and can be named the same way.
    walk(m_engine.persistentRoot());
    if (found.size() == 1)
        return found.front();
    error = found.empty() ? "no visible control runs " + name
                          : std::to_string(found.size()) + " visible controls run " + name;
    return nullptr;
}

bool ScenarioRunner::splitWords(std::string const& line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a blank so that files with CRLF line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word would begin; in a#b it is an ordinary character.
        if (c == '#')
            break;
        std::string word;
        // A quote also opens only at the start of a word. An empty pair "" gives an empty word,
        // and the closing quote ends the word even without a blank after it.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e;
                    continue;
                }
                word += d;
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Checks what the path is, reads the text under size limits, then plays it. The kind is tested
// before opening because opening a FIFO can already block. A path that does not exist passes these
// tests and fails at the open.
ScenarioRunner::Result ScenarioRunner::runFile(std::string const& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return { false, path + ": is a folder, not a scenario file" };
    // A FIFO or a socket would wait for a writer; a device such as /dev/zero is read and
    // fails at its first bad line like any other file.
    if (auto kind = std::filesystem::status(path, ec).type();
        kind == std::filesystem::file_type::fifo || kind == std::filesystem::file_type::socket)
        return { false,
            path + (kind == std::filesystem::file_type::fifo ? ": it is a FIFO" : ": it is a socket")
                + ", not a scenario file" };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return { false, path + ": cannot read the scenario file" };
    // Read piece by piece and checked line by line, so that an endless or binary file
    // (/dev/zero) fails at its first bad line instead of filling the memory.
    constexpr std::size_t maxLine = 1024 * 1024;
    constexpr std::size_t maxFile = 64 * 1024 * 1024;
    std::string text;
    // Kept outside the read loop, so a line that spans two buffers is measured as a whole.
    std::size_t lineLength = 0;
    int lineNumber = 1;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count; the loop ends only after they were handled.
        auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            char c = buffer[i];
            if (c == '\0')
                return { false, path + ":" + std::to_string(lineNumber) + ": the line holds a NUL byte" };
            if (c == '\n') {
                ++lineNumber;
                lineLength = 0;
            } else if (++lineLength > maxLine) {
                return { false, path + ":" + std::to_string(lineNumber) + ": the line is longer than 1 MB" };
            }
        }
        text.append(buffer, got);
        if (text.size() > maxFile)
            return { false, path + ": the scenario file is larger than 64 MB" };
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // end.
    if (in.bad())
        return { false, path + ": cannot read the scenario file" };
    auto result = runText(text, path);
    if (result.ok && m_lastStepCount == 0)
        return { false, path + ": the scenario holds no step" };
    return result;
}

// Unlike runFile, accepts a text without steps. Blank and comment lines are not counted as steps
// but do advance the line number, so messages match the file.
ScenarioRunner::Result ScenarioRunner::runText(std::string const& text, std::string const& sourceName)
{
    if (m_includeDepth == 0)
        m_currentFile = sourceName;
    // A byte-order mark, as some editors write, is not part of the first step.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.rfind(byteOrderMark, 0) == 0 ? text.substr(byteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    m_lastStepCount = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> words;
        std::string error;
        if (!splitWords(line, words, error))
            return { false, sourceName + ":" + std::to_string(number) + ": " + error };
        if (words.empty())
            continue;
        // Counted before it runs, because an include saves and restores this value from inside the
        // step.
        ++m_lastStepCount;
        error = runStep(words);
        if (!error.empty())
            return { false, sourceName + ":" + std::to_string(number) + ": " + line + "\n  " + error };
    }
    return { true, {} };
}

// Needs at least one word, which runText ensures by skipping empty lines.
std::string ScenarioRunner::runStep(std::vector<std::string> const& words)
{
    auto it = m_steps.find(words[0]);
    if (it == m_steps.end())
        return "unknown step \"" + words[0] + "\"";
    return it->second(words);
}

} // namespace Platform
