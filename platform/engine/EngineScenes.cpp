// The scene list, loading a scene at the end of a frame or at once, and the objects that
// outlive a scene change.
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"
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

} // namespace Platform
