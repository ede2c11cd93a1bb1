#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/TextAudit.h"
#include "platform/engine/TouchRoles.h"
#include "platform/engine/Weak.h"
#include "platform/services/Picture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace Platform {

class Camera;
class Component;
class Contacts;
class PointerRouter;
class RenderContext;
class SparePictures;
class Services;
class BackgroundWork;

// Runs the scene tree frame by frame. Time is always handed in by the caller: the window
// host passes the real frame time, tests and scripts a fixed one.
class Engine {
public:
    using SceneBuilder = std::function<void(Object& root)>;
    using SceneLoaded = std::function<void(int index, std::string const& name)>;

    explicit Engine(Services& services);
    ~Engine();
    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    Services& services() const { return m_services; }

    // Scenes. The list fixes every scene's position; a name may be listed before its
    // builder exists, and loading it is then refused with a log line.
    void setSceneList(std::vector<std::string> names);
    std::vector<std::string> const& sceneList() const { return m_sceneList; }
    int sceneIndex(std::string_view name) const;
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Takes effect at the end of the current frame; returns false (and logs) for a
    // name that has no scene.
    bool loadScene(std::string const& name);
    // For start-up and tests: loads at once. Must not be called inside a frame.
    bool loadSceneNow(std::string const& name);
    std::string const& sceneName() const { return m_sceneName; }
    // The scene that was loaded before this one; "" before the second load.
    std::string const& previousSceneName() const { return m_previousSceneName; }
    int sceneIndex() const { return m_sceneIndexLoaded; }
    void onSceneLoaded(Weak<Component> owner, SceneLoaded handler);
    // Told of every load that is refused, so that the clinician sees why nothing happened.
    void onLoadRefused(std::function<void(std::string const& name)> handler)
    {
        m_loadRefused = std::move(handler);
    }

    Object& sceneRoot() { return *m_sceneRoot; }
    Object& persistentRoot() { return *m_persistentRoot; }
    // Moves the object to the root that survives scene loads.
    void dontDestroyOnLoad(Object& object);
    // Finds an object by name in the loaded scene and the persistent root; objects
    // waiting to be destroyed are not found.
    Object* find(std::string_view name) const;
    // The component of type T on the object of that name; null when either is missing.
    template<typename T> T* findComponent(std::string_view name) const
    {
        auto* o = find(name);
        return o ? o->get<T>() : nullptr;
    }
    // Removes the object at the end of the frame.
    void destroy(Object& object);

    // One frame: input, start steps, frame steps, trigger contacts, delayed calls and
    // routines, rendering, end-of-frame routines, destroys, and last a requested scene
    // load. A frame longer than longFrameSeconds is logged with the scene's name.
    void frame(double dt);
    static constexpr double longFrameSeconds = 0.25;
    void runFrames(int count, double dt);
    double deltaTime() const { return m_deltaTime; }
    double time() const { return m_time; }
    double timeSinceSceneLoad() const { return m_time - m_sceneLoadTime; }
    long long frameCount() const { return m_frameCount; }
    bool inFrame() const { return m_inFrame; }

    Input const& input() const { return m_input; }
    // Whose each touch is: while a scene measures, the clinician's presses on controls
    // act and are never measured, and the patient's fingertips press none of them.
    TouchRoles const& touchRoles() const { return m_touchRoles; }
    // The touches of this frame that are the patient's (every touch outside a scene
    // that measures).
    std::vector<Touch> patientTouches() const;
    // The key that leaves a screen went down this frame: Escape, or Backspace while no
    // control takes typing (in a text field Backspace edits the text).
    bool backKeyWentDown() const
    {
        return m_input.keyDown(Key::Escape) || (m_input.keyDown(Key::Backspace) && !focus());
    }
    void queueInput(InputEvent event) { m_pendingInput.push_back(std::move(event)); }
    // The press being handled: when its finger landed and when the event that began or
    // completed it happened, on the engine's clock. A press handler reads these to time
    // the press by its events rather than by the frame that delivered them.
    struct PressTimes {
        double began { 0 };
        double event { 0 };
    };
    PressTimes const& pressTimes() const { return m_pressTimes; }
    void setPressTimes(PressTimes times) { m_pressTimes = times; }

    // The keyboard focus: the one control that typed text and editing keys reach. A
    // finger that lands anywhere else takes it away.
    Component* focus() const;
    void setFocus(Component* control);

    // The framebuffer: the screen every frame is drawn into.
    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }
    void setResolution(int width, int height);
    // Screen pixels per canvas unit; the canvas is 1080 units high.
    float canvasScale() const { return m_height / 1080.f; }
    Box canvasBox() const { return { 0, 0, m_width / canvasScale(), 1080.f }; }
    Vec2 screenToCanvas(Vec2 p) const { return p * (1.f / canvasScale()); }
    Vec2 canvasToScreen(Vec2 p) const { return p * canvasScale(); }
    // The frame as it stands, drawn afresh at the resolution: what captures hold.
    QImage const& framebuffer();
    // The colour the framebuffer is cleared to before each frame is drawn.
    void setClearColor(Color color) { m_clearColor = color; }
    bool saveScreenshot(std::string const& path);
    // The same capture, taken now from a copy of the frame and encoded and written on the
    // worker thread; `done` is told in a later frame whether the file was written.
    void saveScreenshotInBackground(
        Weak<Component> owner, std::string const& path, std::function<void(bool written)> done);
    void setRenderingEnabled(bool enabled) { m_renderingEnabled = enabled; }
    void render();

    // A window shows the frame at its own size in device pixels, so that text and lines
    // are drawn for the pixels they land on rather than scaled from the framebuffer's.
    // The canvas and the framebuffer's pixels, which input and distances use, stay as
    // they are. A size of 0 draws the frames into the framebuffer again.
    void setDisplaySize(int width, int height);
    // What the last drawn frame looks like at the display's size (the framebuffer
    // without a display size).
    QImage const& displayImage() const;

    // Frames are drawn only when something may have changed them (input, a start step,
    // a delayed call, a routine, a scene load, a control whose look changed) or while
    // a measuring scene is loaded.
    void requestRepaint()
    {
        m_repaintRequested = true;
        m_framebufferDrawn = false;
    }
    // Something was hidden: the pictures of cached layers no longer shown are let go
    // after the next frame drawn.
    void noteHidden() { m_hiddenSinceDrawn = true; }
    // Large pictures let go of by layers, for the next layer that needs one of their size.
    SparePictures& sparePictures() { return *m_sparePictures; }
    bool drewLastFrame() const { return m_drewLastFrame; }
    long long framesDrawn() const { return m_framesDrawn; }
    // Whether the next frame can wait for something to happen: the last frame drew
    // nothing, nothing measures, no input is queued, no finger or button is down, no scene
    // load is requested, no routine waits for the next frame or its end and no work on the
    // worker thread waits to be handed back.
    bool idle() const;
    // Seconds until the earliest delayed call or routine waiting for time falls due (0
    // when one already is); none when nothing waits.
    std::optional<double> secondsUntilNextWake() const;
    // The time a window waited idle passes without a frame, so that delayed calls and
    // routines fall due when they would have.
    void passIdleTime(double seconds);
    // Whether an active component of the loaded scene measures (Component::measures),
    // as of the last frame's steps.
    bool measuring() const { return m_measuring; }
    // Draws the scene as it stands into a new picture of the frame's size, whatever the
    // window shows and whether or not it has drawn lately; the framebuffer is untouched.
    Picture renderOffscreen();
    // The same with only `objects` and what lies under them drawn, in that order, onto
    // the clear colour: a part of the screen without what stands over it (a cover, a
    // notice). A hidden one is left out, and one with a cached layer gives the picture
    // its layer keeps, so a part drawn already costs a copy.
    Picture renderOffscreen(std::vector<Object*> const& objects);
    // Draws the scene as it stands at the size it is shown at (a window's, else the
    // frame's) and notes every text drawn, in frame units: for checks that no text is too
    // small, none overprints another and none is cut short.
    TextAudit auditText();

    // The world: the camera of the object "Main Camera" (set by the camera itself) and
    // the trigger contacts between box colliders, worked out after the frame steps.
    Camera* mainCamera() const;
    void setMainCamera(Weak<Camera> camera) { m_mainCamera = std::move(camera); }
    Contacts& contacts() { return *m_contacts; }

    // Slow work off the main thread: `work` runs on the worker thread with only what it
    // holds (copies, never an object of the scenes); `done` gets its result on the main
    // thread at the start of a later frame, unless `owner` has gone by then.
    void runInBackground(Weak<Component> owner, std::function<bool()> work, std::function<void(bool)> done);
    // Tests and scripts begin each frame by waiting for the work posted before it, so that
    // a run plays the same every time; a window never waits.
    void setWaitForBackgroundWork(bool wait) { m_waitForBackgroundWork = wait; }
    // Waits for every job posted so far; its results are handed out in the next frame.
    void settleBackgroundWork();
    bool backgroundWorkPending() const { return !m_backgroundPending.empty(); }

    // Delayed calls by name (Component::invoke).
    void scheduleCall(Weak<Component> target, std::string name, double seconds);
    void cancelCalls(Component& target);
    std::size_t pendingCallCount() const { return m_calls.size(); }
    // A component that leaves the scene takes its delayed calls and routines with it, so
    // that none waits (and is scanned every frame) until it would have fallen due.
    void forgetComponent(Component& component);

    // In a strict engine (tests and scripts) a programmer mistake such as a call to an
    // unbound name stops the program; otherwise it is logged and skipped.
    bool strict() const { return m_strict; }
    void setStrict(bool strict) { m_strict = strict; }
    void reportMistake(std::string const& message) const;

    // The pressable control under a canvas point, if any (nullptr when a blocking panel
    // or nothing is there).
    Component* pressTargetAt(Vec2 canvasPoint) const;

    void attachTree(Object& object);

private:
    struct DelayedCall {
        Weak<Component> target;
        std::string name;
        double due;
        long long order;
    };
    struct BackgroundPending {
        long long job;
        Weak<Component> owner;
        std::function<void(bool)> done;
    };
    struct SceneListener {
        Weak<Component> owner;
        SceneLoaded handler;
    };

    void collectComponents(Object& root, std::vector<Weak<Component>>& out) const;
    void applyInput();
    void runStartSteps();
    void runUpdates(float dt);
    void runDelayedCalls();
    void deliverBackgroundResults();
    void runRoutines(Routine::Wait phase);
    void processDestroys();
    // The name is its own copy: the caller's string may belong to the scene that goes.
    void performSceneLoad(std::string name);
    bool sceneMeasures() const;
    // Draws the scene into `target`, or only the objects in `only` when given.
    void paintTree(QImage& target, TextAudit* audit = nullptr, std::vector<Object*> const* only = nullptr);
    // The last object, in drawing order, that covers the whole frame opaque outside any
    // cached layer and clip: a cover over the screen, under which nothing need be drawn.
    Object* frameCover(Object& root, RenderContext& context, Object* found) const;
    // Draws the object, its components and its children; an object with a cached layer
    // is drawn through the layer unless the layer is painting it.
    void paintObject(Object& object, RenderContext& context, bool insideOwnLayer = false);
    void releaseHiddenLayers(Object& object, bool hidden);

    Services& m_services;
    std::unique_ptr<Object> m_sceneRoot;
    std::unique_ptr<Object> m_persistentRoot;
    std::vector<std::string> m_sceneList;
    std::vector<std::pair<std::string, SceneBuilder>> m_builders;
    std::string m_sceneName;
    std::string m_previousSceneName;
    int m_sceneIndexLoaded { -1 };
    std::string m_requestedScene;
    std::vector<SceneListener> m_sceneListeners;
    std::function<void(std::string const&)> m_loadRefused;
    std::vector<Weak<Object>> m_toDestroy;
    std::vector<DelayedCall> m_calls;
    long long m_callOrder { 0 };
    std::vector<InputEvent> m_pendingInput;
    PressTimes m_pressTimes;
    std::unique_ptr<PointerRouter> m_pointer;
    std::unique_ptr<Contacts> m_contacts;
    Weak<Camera> m_mainCamera;
    Input m_input;
    TouchRoles m_touchRoles;
    double m_deltaTime { 0 };
    double m_time { 0 };
    double m_sceneLoadTime { 0 };
    long long m_frameCount { 0 };
    bool m_inFrame { false };
    bool m_strict { true };
    bool m_renderingEnabled { true };
    int m_width { 1620 };
    int m_height { 1080 };
    std::unique_ptr<QImage> m_framebuffer;
    std::unique_ptr<QImage> m_display;
    bool m_repaintRequested { true };
    bool m_hiddenSinceDrawn { false };
    // While a frame is drawn under a cover: the cover, which everything before it waits for.
    Object* m_coverToReach { nullptr };
    bool m_drewLastFrame { false };
    // The framebuffer holds the frame being ended as drawn, and nothing asked for a repaint
    // since (a routine resumed at the end of the frame draws the next one, but changes
    // nothing by itself).
    bool m_framebufferDrawn { false };
    bool m_measuring { false };
    long long m_framesDrawn { 0 };
    std::unique_ptr<SparePictures> m_sparePictures;
    Color m_clearColor { Color::rgb(255, 255, 255) };
    std::vector<BackgroundPending> m_backgroundPending;
    bool m_waitForBackgroundWork { true };
    // Last, so that it finishes the work still queued before anything else goes.
    std::unique_ptr<BackgroundWork> m_background;
};

} // namespace Platform
