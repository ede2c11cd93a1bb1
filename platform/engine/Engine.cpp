#include "platform/engine/Engine.h"

#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <QImage>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Platform {

Engine::Engine(Services& services)
    : m_services(services)
    , m_sceneRoot(std::make_unique<Object>("scene"))
    , m_persistentRoot(std::make_unique<Object>("persistent"))
    , m_pointer(std::make_unique<PointerRouter>(*this))
    , m_contacts(std::make_unique<Contacts>())
    , m_framebuffer(std::make_unique<QImage>(m_width, m_height, QImage::Format_RGB32))
    , m_sparePictures(std::make_unique<SparePictures>())
{
    m_sceneRoot->attach(*this);
    m_persistentRoot->attach(*this);
    m_framebuffer->fill(Qt::black);
}

Engine::~Engine()
{
    // Captures still being written are finished before the scenes go.
    m_background.reset();
    m_sceneRoot->detachAndNotify();
    m_persistentRoot->detachAndNotify();
    m_sceneRoot.reset();
    m_persistentRoot.reset();
}

void Engine::setSceneList(std::vector<std::string> names)
{
    m_sceneList = std::move(names);
}

int Engine::sceneIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_sceneList.size(); ++i) {
        if (m_sceneList[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Engine::registerScene(std::string name, SceneBuilder builder)
{
    MV_ASSERT(!hasScene(name),
        "Engine::registerScene: a scene of this name is registered already; register each once");
    m_builders.emplace_back(std::move(name), std::move(builder));
}

bool Engine::hasScene(std::string_view name) const
{
    return std::any_of(m_builders.begin(), m_builders.end(), [&](auto const& b) { return b.first == name; });
}

bool Engine::loadScene(std::string const& name)
{
    if (!hasScene(name) || sceneIndex(name) < 0) {
        Log::line("Engine: cannot load the scene \"" + name
            + "\": it is not built in this version; staying on \"" + m_sceneName + "\"");
        if (m_loadRefused)
            m_loadRefused(name);
        return false;
    }
    if (!m_inFrame)
        return loadSceneNow(name);
    m_requestedScene = name;
    return true;
}

bool Engine::loadSceneNow(std::string const& name)
{
    MV_ASSERT(!m_inFrame,
        "Engine::loadSceneNow: called inside a frame; use loadScene, which waits for the frame's end");
    if (!hasScene(name) || sceneIndex(name) < 0) {
        Log::line("Engine: cannot load the scene \"" + name + "\": it is not built in this version");
        if (m_loadRefused)
            m_loadRefused(name);
        return false;
    }
    performSceneLoad(name);
    return true;
}

void Engine::onSceneLoaded(Weak<Component> owner, SceneLoaded handler)
{
    m_sceneListeners.push_back({ std::move(owner), std::move(handler) });
}

void Engine::dontDestroyOnLoad(Object& object)
{
    Object* parent = object.parent();
    if (!parent || parent == m_persistentRoot.get())
        return;
    // Only whole top-level objects move; a child carries its parent along, as it must
    // keep its place in the tree.
    Object* top = &object;
    while (top->parent() && top->parent() != m_sceneRoot.get() && top->parent() != m_persistentRoot.get())
        top = top->parent();
    if (top->parent() != m_sceneRoot.get())
        return;
    auto& siblings = m_sceneRoot->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto const& c) { return c.get() == top; });
    MV_ASSERT(it != siblings.end(), "Engine::dontDestroyOnLoad: the object is not in the scene tree");
    std::unique_ptr<Object> moved = std::move(*it);
    siblings.erase(it);
    moved->m_parent = m_persistentRoot.get();
    m_persistentRoot->m_children.push_back(std::move(moved));
}

Object* Engine::find(std::string_view name) const
{
    // The objects that outlive scenes are the application's single instances; a scene
    // object of the same name, such as a patient button named after its patient, must
    // not stand in for them.
    if (auto* o = m_persistentRoot->findChild(name))
        return o;
    return m_sceneRoot->findChild(name);
}

void Engine::destroy(Object& object)
{
    if (object.m_pendingDestroy)
        return;
    object.m_pendingDestroy = true;
    // It is no longer drawn from this frame on, also where a layer holds it.
    if (object.underLayer())
        object.invalidateLayers(object.drawnBounds());
    m_toDestroy.push_back(object.weak());
}

void Engine::attachTree(Object& object)
{
    object.attach(*this);
}

void Engine::collectComponents(Object& root, std::vector<Weak<Component>>& out) const
{
    if (!root.activeSelf() || root.m_pendingDestroy)
        return;
    for (auto& c : root.m_components)
        out.push_back(c->weak());
    for (auto& child : root.m_children)
        collectComponents(*child, out);
}

void Engine::frame(double dt)
{
    MV_ASSERT(!m_inFrame, "Engine::frame: called from inside a frame; frames do not nest");
    if (m_waitForBackgroundWork)
        settleBackgroundWork();
    m_inFrame = true;
    // A long frame is taken as it was, so that the engine's clock keeps to the steady clock
    // the input events are stamped on; the log names it so that a run measured across a
    // stall can be recognised.
    if (dt > longFrameSeconds)
        Log::line("Engine: a frame of " + Numbers::formatFloat(static_cast<float>(dt)) + " s in the scene \""
            + m_sceneName + "\"; what the patient saw was late");
    m_deltaTime = dt;
    m_time += dt;
    ++m_frameCount;

    // First, so that the start steps already see what the worker found.
    deliverBackgroundResults();
    applyInput();
    runStartSteps();
    runUpdates(static_cast<float>(dt));
    m_contacts->step();
    runDelayedCalls();
    runRoutines(Routine::Wait::Seconds);
    // A screen that measures nothing is drawn only when something on it changed; a
    // measuring scene is drawn every frame, so that what the patient sees follows the fingers.
    m_drewLastFrame = m_renderingEnabled && (m_repaintRequested || m_measuring);
    if (m_drewLastFrame) {
        m_repaintRequested = false;
        ++m_framesDrawn;
        if (m_display) {
            paintTree(*m_display);
        } else {
            render();
            // Unless what was drawn asked for another frame.
            m_framebufferDrawn = !m_repaintRequested;
        }
        // After the frame, so that what is hidden and shown again within it keeps its picture.
        if (std::exchange(m_hiddenSinceDrawn, false)) {
            releaseHiddenLayers(*m_sceneRoot, false);
            releaseHiddenLayers(*m_persistentRoot, false);
        }
        m_sparePictures->frameDrawn(m_framesDrawn);
    }
    runRoutines(Routine::Wait::EndOfFrame);
    processDestroys();
    m_framebufferDrawn = false;
    m_inFrame = false;

    if (!m_requestedScene.empty()) {
        std::string name = std::exchange(m_requestedScene, {});
        performSceneLoad(name);
    }
}

bool Engine::idle() const
{
    if (m_drewLastFrame || m_measuring || m_repaintRequested || !m_pendingInput.empty()
        || !m_requestedScene.empty() || m_input.touchCount() > 0 || m_input.mouseButton()
        || !m_backgroundPending.empty())
        return false;
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        if (!c->m_started)
            return false;
        for (auto& r : c->m_routines) {
            if (!r.done() && r.promise().wait != Routine::Wait::Seconds)
                return false;
        }
    }
    return true;
}

std::optional<double> Engine::secondsUntilNextWake() const
{
    std::optional<double> due;
    auto earliest = [&due](double at) { due = due ? std::min(*due, at) : at; };
    for (auto const& c : m_calls) {
        if (c.target.get())
            earliest(c.due);
    }
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        for (auto& r : c->m_routines) {
            if (!r.done() && r.promise().wait == Routine::Wait::Seconds)
                earliest(r.promise().wakeAt);
        }
    }
    if (!due)
        return std::nullopt;
    return std::max(0.0, *due - m_time);
}

void Engine::passIdleTime(double seconds)
{
    MV_ASSERT(!m_inFrame, "Engine::passIdleTime: call it between frames");
    if (seconds > 0)
        m_time += seconds;
}

void Engine::runFrames(int count, double dt)
{
    for (int i = 0; i < count; ++i)
        frame(dt);
}

void Engine::applyInput()
{
    auto events = std::exchange(m_pendingInput, {});
    // An event without a stamp of its own happened, as far as anyone can tell, at this tick.
    for (auto& e : events) {
        if (!e.time)
            e.time = m_time;
    }
    // Every press, drag, key and typed letter may change what shows.
    if (!events.empty())
        m_repaintRequested = true;
    m_input.applyFrame(events);
    if (m_input.keyDown(Key::Escape)) {
        std::vector<Weak<Component>> all;
        collectComponents(*m_sceneRoot, all);
        collectComponents(*m_persistentRoot, all);
        for (auto& w : all) {
            auto* c = w.get();
            if (c && c->m_started && c->isActiveAndEnabled() && c->takeBackKey()) {
                m_input.takeKey(Key::Escape);
                break;
            }
        }
    }
    m_touchRoles.update(m_input.touches(), m_time, [this](Touch const& t) {
        auto* target = m_pointer->pressTargetAt(screenToCanvas(t.position));
        return target && !target->pressedByPatient();
    });
    m_pointer->route(m_input, events, m_measuring ? &m_touchRoles : nullptr);
}

std::vector<Touch> Engine::patientTouches() const
{
    if (!m_measuring)
        return m_input.touches();
    return m_touchRoles.patientTouches(m_input.touches());
}

bool Engine::sceneMeasures() const
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    return std::any_of(all.begin(), all.end(), [](auto const& w) {
        auto* c = w.get();
        return c && c->isActiveAndEnabled() && c->measures();
    });
}

Camera* Engine::mainCamera() const
{
    if (auto* camera = m_mainCamera.get();
        camera && !camera->object().pendingDestroy() && camera->object().name() == Camera::mainName)
        return camera;
    // A camera renamed or added after its object joined the scene is found by name.
    return findComponent<Camera>(Camera::mainName);
}

void Engine::setFocus(Component* control)
{
    m_pointer->setFocus(control);
}

Component* Engine::focus() const
{
    return m_pointer->focus();
}

Component* Engine::pressTargetAt(Vec2 canvasPoint) const
{
    return m_pointer->pressTargetAt(canvasPoint);
}

void Engine::runStartSteps()
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || c->m_started || !c->isActiveAndEnabled() || c->object().pendingDestroy())
            continue;
        c->m_started = true;
        c->start();
        m_repaintRequested = true;
    }
}

void Engine::runUpdates(float dt)
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    bool measuring = false;
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->m_started || !c->isActiveAndEnabled() || c->object().pendingDestroy())
            continue;
        measuring = measuring || c->measures();
        c->update(dt);
    }
    m_measuring = measuring;
}

void Engine::scheduleCall(Weak<Component> target, std::string name, double seconds)
{
    if (auto* c = target.get())
        ++c->m_pendingCalls;
    m_calls.push_back({ std::move(target), std::move(name), m_time + seconds, m_callOrder++ });
}

void Engine::cancelCalls(Component& target)
{
    if (target.m_pendingCalls == 0)
        return;
    std::erase_if(m_calls, [&](DelayedCall const& c) { return c.target.get() == &target; });
    target.m_pendingCalls = 0;
}

void Engine::forgetComponent(Component& component)
{
    cancelCalls(component);
    component.stopAllRoutines();
}

void Engine::runInBackground(
    Weak<Component> owner, std::function<bool()> work, std::function<void(bool)> done)
{
    MV_ASSERT(work, "Engine::runInBackground: pass the work to run");
    if (!m_background)
        m_background = std::make_unique<BackgroundWork>();
    long long job = m_background->post(std::move(work));
    m_backgroundPending.push_back({ job, std::move(owner), std::move(done) });
}

void Engine::settleBackgroundWork()
{
    if (m_background)
        m_background->waitUntilIdle();
}

void Engine::deliverBackgroundResults()
{
    if (!m_background || m_backgroundPending.empty())
        return;
    for (auto const& [job, ok] : m_background->takeFinished()) {
        auto it = std::find_if(m_backgroundPending.begin(), m_backgroundPending.end(),
            [job = job](BackgroundPending const& p) { return p.job == job; });
        if (it == m_backgroundPending.end())
            continue;
        BackgroundPending pending = std::move(*it);
        m_backgroundPending.erase(it);
        auto* owner = pending.owner.get();
        if (!owner || owner->object().pendingDestroy() || !pending.done)
            continue;
        m_repaintRequested = true;
        pending.done(ok);
    }
}

void Engine::runDelayedCalls()
{
    // Calls scheduled by a call that runs now wait for a later frame.
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> later;
    // A tolerance keeps a 0.3 s delay at 60 Hz from slipping a frame through rounding.
    double const now = m_time + 1e-9;
    for (auto& c : m_calls) {
        auto* target = c.target.get();
        if (!target)
            continue;
        if (c.due <= now) {
            --target->m_pendingCalls;
            due.push_back(std::move(c));
        } else {
            later.push_back(std::move(c));
        }
    }
    m_calls = std::move(later);
    std::sort(due.begin(), due.end(),
        [](auto const& a, auto const& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& call : due) {
        auto* c = call.target.get();
        if (!c || c->object().pendingDestroy())
            continue;
        m_repaintRequested = true;
        if (!c->callMethod(call.name))
            reportMistake(
                "Engine: the delayed call \"" + call.name + "\" reached a component that has no such method");
    }
}

void Engine::runRoutines(Routine::Wait phase)
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    double const now = m_time + 1e-9;
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        // Resume only routines that were waiting when this phase began.
        size_t count = c->m_routines.size();
        for (size_t i = 0; i < count && i < c->m_routines.size(); ++i) {
            auto* comp = w.get();
            if (!comp)
                break;
            auto& r = comp->m_routines[i];
            if (r.done())
                continue;
            auto& p = r.promise();
            bool ready = false;
            if (phase == Routine::Wait::Seconds)
                ready = (p.wait == Routine::Wait::NextFrame && p.suspendedFrame < m_frameCount)
                    || (p.wait == Routine::Wait::Seconds && p.wakeAt <= now);
            else
                ready = p.wait == Routine::Wait::EndOfFrame;
            if (!ready)
                continue;
            p.wait = Routine::Wait::None;
            m_repaintRequested = true;
            r.resume();
            if (!w.get())
                break;
            auto& again = w.get()->m_routines[i];
            if (!again.done()) {
                again.promise().suspendedFrame = m_frameCount;
                if (again.promise().wait == Routine::Wait::Seconds)
                    again.promise().wakeAt = m_time + again.promise().seconds;
            }
        }
        if (auto* comp = w.get())
            std::erase_if(comp->m_routines, [](Routine const& r) { return r.done(); });
    }
}

void Engine::processDestroys()
{
    while (!m_toDestroy.empty()) {
        auto batch = std::exchange(m_toDestroy, {});
        // A list of ten thousand rows goes in one sweep per parent, not one search per row.
        std::unordered_set<Object const*> gone;
        std::vector<Object*> parents;
        for (auto& w : batch) {
            Object* o = w.get();
            if (!o || !o->m_parent || o->m_detached)
                continue;
            o->detachAndNotify();
            gone.insert(o);
            m_repaintRequested = true;
            if (std::find(parents.begin(), parents.end(), o->m_parent) == parents.end())
                parents.push_back(o->m_parent);
        }
        // A parent inside a subtree that goes is deleted with it, children and all.
        for (auto* parent : parents) {
            if (!parent->m_detached)
                std::erase_if(parent->m_children, [&](auto const& c) { return gone.contains(c.get()); });
        }
    }
    std::erase_if(m_sceneListeners, [](SceneListener const& l) { return !l.owner; });
}

void Engine::performSceneLoad(std::string name)
{
    auto builder
        = std::find_if(m_builders.begin(), m_builders.end(), [&](auto const& b) { return b.first == name; });
    MV_ASSERT(builder != m_builders.end(), "Engine::performSceneLoad: unknown scene");

    // The old scene goes first, whole; delayed calls aimed at it die with it. Its large
    // pictures are kept only for the same scene again (the drawing test's next figure):
    // another scene's would stand beside the new scene's own at its start.
    m_sceneRoot->detachAndNotify();
    if (name != m_sceneName)
        m_sparePictures->clear();
    m_sceneRoot = std::make_unique<Object>("scene");
    m_pointer->forgetPresses();
    std::erase_if(m_sceneListeners, [](SceneListener const& l) { return !l.owner; });

    m_previousSceneName = std::exchange(m_sceneName, name);
    m_sceneIndexLoaded = sceneIndex(name);
    m_sceneLoadTime = m_time;
    requestRepaint();

    // The builder fills a detached root so that awake() sees the whole scene at once.
    auto fn = builder->second;
    fn(*m_sceneRoot);
    m_sceneRoot->attach(*this);
    // The touches of the first frame already meet the scene's rules for them.
    m_measuring = sceneMeasures();

    auto listeners = m_sceneListeners;
    for (auto& l : listeners) {
        if (l.owner)
            l.handler(m_sceneIndexLoaded, m_sceneName);
    }
    processDestroys();
}

void Engine::setResolution(int width, int height)
{
    MV_ASSERT(width > 0 && height > 0, "Engine::setResolution: pass a positive width and height");
    m_width = width;
    m_height = height;
    // A scene that sets the size it already has keeps its frame, and a new size lets the
    // old frame go first: two full frames at once are a scene start's largest moment.
    if (!m_framebuffer || m_framebuffer->size() != QSize(m_width, m_height)) {
        m_framebuffer.reset();
        m_framebuffer = std::make_unique<QImage>(m_width, m_height, QImage::Format_RGB32);
    }
    m_framebuffer->fill(Qt::black);
    requestRepaint();
}

QImage const& Engine::framebuffer()
{
    // What is asked for is the screen as it stands; frames that changed nothing, or a
    // window drawn at its own size, may have left the framebuffer behind. At the end of a
    // frame drawn into it, with nothing changed since, it is the screen already.
    if (!m_framebufferDrawn)
        render();
    return *m_framebuffer;
}

void Engine::setDisplaySize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        m_display.reset();
    } else if (!m_display || m_display->width() != width || m_display->height() != height) {
        m_display = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
        m_display->fill(RenderContext::qcolor(m_clearColor));
    }
    requestRepaint();
}

QImage const& Engine::displayImage() const
{
    return m_display ? *m_display : *m_framebuffer;
}

bool Engine::saveScreenshot(std::string const& path)
{
    // Whole or not at all: a capture that a results screen finds is always readable.
    QImage const& frame = framebuffer();
    bool saved
        = AtomicFile::writeWith(path, [&frame](QIODevice& device) { return frame.save(&device, "PNG"); });
    if (!saved)
        Log::line("Engine: cannot write the screen capture " + path);
    return saved;
}

void Engine::saveScreenshotInBackground(
    Weak<Component> owner, std::string const& path, std::function<void(bool)> done)
{
    // The copy shares the pixels until the next frame is drawn over the framebuffer,
    // which then draws into pixels of its own.
    QImage frame = framebuffer();
    runInBackground(
        std::move(owner),
        [frame = std::move(frame), path] {
            bool saved = AtomicFile::writeWith(
                path, [&frame](QIODevice& device) { return frame.save(&device, "PNG"); });
            if (!saved)
                Log::line("Engine: cannot write the screen capture " + path);
            return saved;
        },
        std::move(done));
}

void Engine::render()
{
    paintTree(*m_framebuffer);
}

Picture Engine::renderOffscreen()
{
    QImage target(m_width, m_height, QImage::Format_RGB32);
    paintTree(target);
    return Picture(std::move(target));
}

Picture Engine::renderOffscreen(std::vector<Object*> const& objects)
{
    QImage target(m_width, m_height, QImage::Format_RGB32);
    paintTree(target, nullptr, &objects);
    return Picture(std::move(target));
}

TextAudit Engine::auditText()
{
    // A window lays the frame out for the pixels it shows it on, where a font rounds to
    // whole pixels and a line may break or be cut otherwise than in the frame; the check
    // reads what is shown there. Sizes are still noted in frame units.
    QImage const& shown = displayImage();
    QImage target(shown.width(), shown.height(), QImage::Format_RGB32);
    TextAudit audit;
    paintTree(target, &audit);
    return audit;
}

void Engine::paintTree(QImage& target, TextAudit* audit, std::vector<Object*> const* only)
{
    target.fill(RenderContext::qcolor(m_clearColor));
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    RenderContext context(painter, target.height() / 1080.f, target.height());
    context.setAudit(audit);
    if (only) {
        for (auto* o : *only) {
            if (o && o->activeInHierarchy() && !o->pendingDestroy())
                paintObject(*o, context);
        }
        return;
    }
    // A check audits every text, covered or not; a frame drawn under a cover starts at it.
    if (!audit)
        m_coverToReach = frameCover(*m_persistentRoot, context, frameCover(*m_sceneRoot, context, nullptr));
    paintObject(*m_sceneRoot, context);
    paintObject(*m_persistentRoot, context);
    m_coverToReach = nullptr;
}

Object* Engine::frameCover(Object& o, RenderContext& context, Object* found) const
{
    if (!o.activeSelf() || o.m_pendingDestroy || (o.m_layer && o.m_layer->enabled()))
        return found;
    auto const* device = context.painter().device();
    QRectF const frame(0, 0, device->width(), device->height());
    for (auto& c : o.m_components) {
        if (!c->enabled())
            continue;
        if (auto box = c->opaqueBox(); box && context.toPixels(*box).contains(frame))
            found = &o;
        if (c->clipsChildrenTo())
            return found;
    }
    for (auto& child : o.m_children)
        found = frameCover(*child, context, found);
    return found;
}

void Engine::releaseHiddenLayers(Object& o, bool hidden)
{
    hidden = hidden || !o.activeSelf();
    if (hidden && o.m_layer)
        o.m_layer->release();
    for (auto& child : o.m_children)
        releaseHiddenLayers(*child, hidden);
}

void Engine::paintObject(Object& o, RenderContext& context, bool insideOwnLayer)
{
    if (!o.activeSelf() || o.m_pendingDestroy)
        return;
    if (m_coverToReach) {
        if (&o == m_coverToReach) {
            m_coverToReach = nullptr;
        } else {
            // Under the cover: only the way down to it is followed, drawing nothing.
            bool holdsCover = false;
            for (Object* p = m_coverToReach->parent(); p && !holdsCover; p = p->parent())
                holdsCover = p == &o;
            if (holdsCover) {
                for (auto& child : o.m_children)
                    paintObject(*child, context);
            }
            return;
        }
    }
    // A check audits what each control draws, so nothing comes from a kept picture then.
    if (o.m_layer && o.m_layer->enabled() && !insideOwnLayer && !context.audits()) {
        o.m_layer->draw(context, [this, &o](RenderContext& layer) { paintObject(o, layer, true); });
        return;
    }
    std::optional<Box> clip;
    for (auto& c : o.m_components) {
        if (!c->enabled())
            continue;
        c->render(context);
        if (!clip)
            clip = c->clipsChildrenTo();
    }
    if (!clip) {
        for (auto& child : o.m_children)
            paintObject(*child, context);
        return;
    }
    // Only the children that show inside the clip are drawn, so a long list costs what
    // its visible rows cost.
    auto& painter = context.painter();
    painter.save();
    painter.setClipRect(context.toPixels(*clip), Qt::IntersectClip);
    for (auto& child : o.m_children) {
        if (child->box().overlaps(*clip))
            paintObject(*child, context);
    }
    painter.restore();
}

void Engine::reportMistake(std::string const& message) const
{
    if (m_strict)
        assertionFailed("strict engine", message, __FILE__, __LINE__);
    Log::line(message);
}

} // namespace Platform
