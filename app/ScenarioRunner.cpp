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

namespace {

std::string describe(Object const& o)
{
    return "\"" + o.name() + "\"";
}

bool parseNumber(std::string const& word, double& out)
{
    // NaN and the infinities are the float text form's too, but no step can run with them.
    auto v = Numbers::parseFloat(word);
    if (!v || !std::isfinite(*v))
        return false;
    out = *v;
    return true;
}

Label* labelOf(Object& o)
{
    if (auto* l = o.get<Label>())
        return l;
    return o.getInChildren<Label>();
}

} // namespace

ScenarioRunner::ScenarioRunner(Engine& engine)
    : m_engine(engine)
{
    auto need = [](std::vector<std::string> const& w, size_t n, char const* usage) -> std::string {
        return w.size() == n ? std::string {} : std::string("expected: ") + usage;
    };

    m_steps["frames"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "frames N"); !e.empty())
            return e;
        auto n = Numbers::parseInt(w[1]);
        if (!n || *n < 0)
            return "frames takes a whole number";
        runFrames(*n);
        return {};
    };
    m_steps["wait"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "wait SECONDS"); !e.empty())
            return e;
        double s;
        if (!parseNumber(w[1], s) || s < 0 || s / m_dt > std::numeric_limits<int>::max())
            return "wait takes a number of seconds";
        runFrames(static_cast<int>(std::llround(s / m_dt)));
        return {};
    };
    m_steps["include"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "include FILE"); !e.empty())
            return e;
        // Steps that several scenarios share (the same walk in two languages and two
        // window sizes); a file includes no deeper than a few levels, so a loop ends.
        if (m_includeDepth >= 4)
            return "include goes deeper than 4 files: does a file include itself?";
        std::filesystem::path path(w[1]);
        if (path.is_relative())
            path = std::filesystem::path(m_currentFile).parent_path() / path;
        ++m_includeDepth;
        std::string outer = std::exchange(m_currentFile, path.string());
        int steps = m_lastStepCount;
        auto result = runFile(path.string());
        m_currentFile = outer;
        m_lastStepCount = steps;
        --m_includeDepth;
        return result.ok ? std::string {} : result.message;
    };
    m_steps["dt"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "dt SECONDS"); !e.empty())
            return e;
        double s;
        if (!parseNumber(w[1], s) || s <= 0)
            return "dt takes a positive number of seconds";
        m_dt = s;
        return {};
    };
    m_steps["click"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "click NAME"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        return pressAt(*o);
    };
    m_steps["key"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 2, "key Escape|Backspace"); !e.empty())
            return e;
        InputEvent e { InputEvent::Type::KeyDown };
        if (w[1] == "Escape")
            e.key = Key::Escape;
        else if (w[1] == "Backspace")
            e.key = Key::Backspace;
        else if (w[1] == "Return")
            e.key = Key::Return;
        else
            return "unknown key " + w[1] + " (Escape, Backspace or Return)";
        m_engine.queueInput(e);
        return {};
    };
    m_steps["type"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 3, "type NAME TEXT"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        auto* field = o->get<InputField>();
        if (!field)
            return describe(*o) + " is not an input field";
        // Focus as a finger does, then the text arrives as one committed input, as a
        // keyboard's input method delivers it, and Return ends the editing.
        if (auto e = pressAt(*o); !e.empty())
            return e;
        if (m_engine.focus() != field)
            return describe(*o) + " did not take the keyboard focus";
        field->setText({});
        m_engine.queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, w[2] });
        runFrames(1);
        m_engine.queueInput({ InputEvent::Type::KeyDown, 0, {}, Key::Return });
        runFrames(1);
        if (field->text() != w[2])
            return describe(*o) + " holds \"" + field->text() + "\" after typing \"" + w[2] + "\"";
        return {};
    };
    m_steps["select"] = [this, need](auto const& w) -> std::string {
        if (auto e = need(w, 3, "select NAME INDEX"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        auto* dropdown = o->get<Dropdown>();
        if (!dropdown)
            return describe(*o) + " is not a dropdown";
        auto index = Numbers::parseInt(w[2]);
        int count = static_cast<int>(dropdown->options().size());
        if (!index || *index < 0 || *index >= count)
            return describe(*o) + " has options 0 to " + std::to_string(count - 1) + "; " + w[2]
                + " is not one of them";
        // Open the list and tap the option, scrolled into view, as a finger would.
        if (auto e = pressAt(*o); !e.empty())
            return e;
        auto row = dropdown->revealOption(*index);
        if (!row)
            return describe(*o) + " did not open its list";
        int id = freeFingerId();
        Vec2 screen = m_engine.canvasToScreen(row->center());
        m_engine.queueInput({ InputEvent::Type::TouchDown, id, screen });
        runFrames(1);
        auto chosen = dropdown->weak<Dropdown>();
        m_engine.queueInput({ InputEvent::Type::TouchUp, id, screen });
        runFrames(1);
        // A choice may load another scene, which takes the dropdown with it.
        if (!chosen.get())
            return {};
        if (dropdown->value() != *index)
            return describe(*o) + " shows option " + std::to_string(dropdown->value()) + ", not " + w[2];
        return {};
    };
    m_steps["touch"] = [this](auto const& given) -> std::string {
        std::vector<std::string> w = given;
        std::optional<double> at;
        if (auto e = takeOffset(w, at); !e.empty())
            return e;
        if (w.size() < 3)
            return "expected: touch down|move ID X Y, or touch up ID";
        auto id = Numbers::parseInt(w[2]);
        if (!id)
            return "the finger id must be a whole number";
        if (w[1] == "up") {
            if (w.size() != 3)
                return "expected: touch up ID";
            InputEvent e { InputEvent::Type::TouchUp, *id, m_fingerAt[*id] };
            e.time = at;
            m_engine.queueInput(e);
            std::erase(m_heldFingers, *id);
            return {};
        }
        double x, y;
        if (w.size() != 5 || !parseNumber(w[3], x) || !parseNumber(w[4], y))
            return "expected: touch down|move ID X Y with X and Y in screen pixels";
        Vec2 p { static_cast<float>(x), static_cast<float>(y) };
        InputEvent e { InputEvent::Type::TouchMove, *id, p };
        e.time = at;
        m_fingerAt[*id] = p;
        if (w[1] == "down") {
            e.type = InputEvent::Type::TouchDown;
            m_heldFingers.push_back(*id);
        } else if (w[1] != "move") {
            return "touch takes down, move or up";
        }
        m_engine.queueInput(e);
        return {};
    };
    m_steps["tap"] = [this, need](auto const& given) -> std::string {
        std::vector<std::string> w = given;
        std::optional<double> at;
        if (auto e = takeOffset(w, at); !e.empty())
            return e;
        if (auto e = need(w, 3, "tap X Y [+MS]"); !e.empty())
            return e;
        double x, y;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y))
            return "tap takes X and Y in screen pixels";
        int id = freeFingerId();
        InputEvent down { InputEvent::Type::TouchDown, id, { static_cast<float>(x), static_cast<float>(y) } };
        down.time = at;
        m_engine.queueInput(down);
        runFrames(1);
        // The lift lies as far into the next frame as the landing into its own.
        InputEvent up { InputEvent::Type::TouchUp, id, down.position };
        if (at)
            up.time = *at + m_dt;
        m_engine.queueInput(up);
        runFrames(1);
        return {};
    };
    m_steps["screenshot"] = [this](auto const& w) -> std::string {
        if (w.size() == 3 && w[1] == "window") {
            if (!m_windowCapture)
                return "screenshot window needs a window: run with --window";
            if (!m_windowCapture(w[2]))
                return "cannot write " + w[2];
            // The check reads the layout at the window's size, which is what it shows.
            return unreadableText();
        }
        if (w.size() != 2)
            return "expected: screenshot FILE.png or screenshot window FILE.png";
        // The frame as it is now, drawn afresh so that a capture never lags the state.
        m_engine.render();
        if (!m_engine.saveScreenshot(w[1]))
            return "cannot write " + w[1];
        // Every screen a scenario looks at is also read as a clinician reads it.
        return unreadableText();
    };
    m_steps["expect"] = [this](auto const& w) -> std::string {
        if (w.size() < 2)
            return "expected: expect "
                   "scene|text|contains|visible|hidden|interactable|disabled|width|readable|quit "
                   "...";
        auto const& what = w[1];
        if (what == "quit")
            return m_engine.services().quitRequested() ? std::string {} : "the application has not quit";
        if (what == "readable") {
            if (w.size() != 2)
                return "expected: expect readable";
            return unreadableText();
        }
        if (what == "scene") {
            if (w.size() != 3)
                return "expected: expect scene NAME";
            return m_engine.sceneName() == w[2]
                ? std::string {}
                : "the loaded scene is \"" + m_engine.sceneName() + "\", not \"" + w[2] + "\"";
        }
        if (w.size() < 3)
            return "expect " + what + " needs a NAME";
        std::string error;
        Object* o = resolve(w[2], error);
        if (what == "hidden")
            return (!o || !o->activeInHierarchy()) ? std::string {} : describe(*o) + " is shown";
        if (!o)
            return error;
        if (what == "visible")
            return o->activeInHierarchy() ? std::string {} : describe(*o) + " is hidden";
        if (what == "width") {
            double expected = 0;
            if (w.size() != 4 || !parseNumber(w[3], expected))
                return "expected: expect width NAME PIXELS";
            if (!o->activeInHierarchy())
                return describe(*o) + " is hidden";
            // In framebuffer pixels, the unit of every length the exercises measure.
            double shown = o->box().width * m_engine.canvasScale();
            return std::abs(shown - expected) <= 1
                ? std::string {}
                : describe(*o) + " is " + Numbers::formatFloat(static_cast<float>(shown))
                    + " framebuffer pixels wide, not " + w[3];
        }
        if (what == "interactable" || what == "disabled") {
            Component* control = nullptr;
            for (auto const& c : o->components()) {
                if (c->isPressTarget())
                    control = c.get();
            }
            if (!control)
                return describe(*o) + " is not a control";
            bool can = control->isInteractable() && control->enabled() && o->activeInHierarchy();
            if (what == "interactable")
                return can ? std::string {} : describe(*o) + " cannot be pressed";
            return !can ? std::string {} : describe(*o) + " can be pressed";
        }
        if (what == "text" || what == "contains") {
            if (w.size() != 4)
                return "expected: expect " + what + " NAME TEXT";
            // A field shows what it holds, a dropdown its chosen option, anything else its label.
            std::string shown;
            if (auto* field = o->get<InputField>())
                shown = field->text();
            else if (auto* dropdown = o->get<Dropdown>())
                shown = dropdown->selectedText();
            else if (Label* l = labelOf(*o))
                shown = l->text();
            else
                return describe(*o) + " has no label";
            bool ok = what == "text" ? shown == w[3] : shown.find(w[3]) != std::string::npos;
            return ok ? std::string {}
                      : describe(*o) + " shows \"" + shown + "\""
                    + (what == "text" ? ", not \"" : ", without \"") + w[3] + "\"";
        }
        return "unknown expectation \"" + what + "\"";
    };
}

std::string ScenarioRunner::takeOffset(std::vector<std::string>& words, std::optional<double>& time) const
{
    time.reset();
    if (words.size() < 2 || words.back().empty() || words.back()[0] != '+')
        return {};
    double ms;
    if (!parseNumber(words.back().substr(1), ms))
        return "the offset " + words.back() + " is not +MS with MS in milliseconds";
    double frameMs = m_dt * 1000.0;
    if (ms < 0 || ms >= frameMs)
        return "the offset " + words.back() + " must lie inside the frame: 0 <= MS < "
            + Numbers::formatFloat(static_cast<float>(frameMs));
    // The event happened MS after the last frame's tick and is delivered at the next one.
    time = m_engine.time() + ms / 1000.0;
    words.pop_back();
    return {};
}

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

int ScenarioRunner::freeFingerId() const
{
    int id = 0;
    while (std::find(m_heldFingers.begin(), m_heldFingers.end(), id) != m_heldFingers.end())
        ++id;
    return id;
}

void ScenarioRunner::runFrames(int count)
{
    if (!m_frameStats && !m_frameDriver.frame) {
        m_engine.runFrames(count, m_dt);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (m_frameDriver.pace)
            m_frameDriver.pace(m_dt);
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

std::string ScenarioRunner::pressAt(Object& o)
{
    if (!o.activeInHierarchy())
        return describe(o) + " is hidden";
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
    Component* top = m_engine.pressTargetAt(centre);
    if (top != control)
        return describe(o) + " is covered"
            + (top ? " by \"" + top->object().name() + "\"" : std::string(" by a panel"));
    int id = freeFingerId();
    Vec2 screen = m_engine.canvasToScreen(centre);
    m_engine.queueInput({ InputEvent::Type::TouchDown, id, screen });
    runFrames(1);
    m_engine.queueInput({ InputEvent::Type::TouchUp, id, screen });
    runFrames(1);
    return {};
}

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
    if (auto open = handler.find('('); open != std::string::npos && handler.back() == ')') {
        argument = handler.substr(open + 1, handler.size() - open - 2);
        handler = handler.substr(0, open);
    }
    std::vector<Object*> found;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.activeSelf() || o.pendingDestroy())
            return;
        for (auto const& c : o.components()) {
            if (c->runsHandler(
                    handler, argument ? std::optional<std::string_view>(*argument) : std::nullopt)) {
                found.push_back(&o);
                break;
            }
        }
        for (auto const& child : o.children())
            walk(*child);
    };
    walk(m_engine.sceneRoot());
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
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string word;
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
    std::size_t lineLength = 0;
    int lineNumber = 1;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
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
    if (in.bad())
        return { false, path + ": cannot read the scenario file" };
    auto result = runText(text, path);
    if (result.ok && m_lastStepCount == 0)
        return { false, path + ": the scenario holds no step" };
    return result;
}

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
        ++m_lastStepCount;
        error = runStep(words);
        if (!error.empty())
            return { false, sourceName + ":" + std::to_string(number) + ": " + line + "\n  " + error };
    }
    return { true, {} };
}

std::string ScenarioRunner::runStep(std::vector<std::string> const& words)
{
    auto it = m_steps.find(words[0]);
    if (it == m_steps.end())
        return "unknown step \"" + words[0] + "\"";
    return it->second(words);
}

} // namespace Platform
