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

void Engine::reportMistake(std::string const& message) const
{
    if (m_strict)
        assertionFailed("strict engine", message, __FILE__, __LINE__);
    Log::line(message);
}

} // namespace Platform
