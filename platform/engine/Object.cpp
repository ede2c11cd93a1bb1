/*
 * Implements a node of the scene tree: looking up descendants, resolving boxes through the
 * parents, and carrying the engine down to a subtree. Changes to what is shown walk up the parents
 * to mark cached layers, and ask the engine for a repaint where one is attached. Components wake
 * once, either when added to a live object or when attach() reaches them, and detachAndNotify()
 * later ends the subtree, children first.
 */
#include "platform/engine/Object.h"

#include "platform/engine/CachedLayer.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace Platform {

Object::Object(std::string name, Rect rect)
    : m_name(std::move(name))
    , m_rect(rect)
{
}

Object::~Object()
{
    // Children first, then components, so nothing outlives what it points at.
    m_children.clear();
    m_components.clear();
}

Object& Object::addChild(std::unique_ptr<Object> child)
{
    MV_ASSERT(child && !child->m_parent, "Object::addChild: pass a new object that has no parent yet");
    child->m_parent = this;
    Object& ref = *child;
    m_children.push_back(std::move(child));
    if (m_engine)
        m_engine->attachTree(ref);
    if (underLayer())
        invalidateLayers(ref.drawnBounds());
    return ref;
}

Object& Object::addChild(std::string name, Rect rect)
{
    return addChild(std::make_unique<Object>(std::move(name), rect));
}

Object* Object::findChild(std::string_view name) const
{
    // Each child is tried before its own descendants, and those before the next sibling. An object
    // waiting to be destroyed hides its whole subtree from the search.
    for (auto const& child : m_children) {
        if (child->m_pendingDestroy)
            continue;
        if (child->m_name == name)
            return child.get();
        if (auto* found = child->findChild(name))
            return found;
    }
    return nullptr;
}

bool Object::activeInHierarchy() const
{
    for (auto const* o = this; o; o = o->m_parent) {
        if (!o->m_active)
            return false;
    }
    return true;
}

void Object::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // drawnBounds() does not ask whether this object itself is active, so hiding and showing mark
    // the same area.
    if (underLayer())
        invalidateLayers(drawnBounds());
    if (m_engine) {
        m_engine->requestRepaint();
        if (!active)
            m_engine->noteHidden();
    }
}

void Object::setRect(Rect rect)
{
    if (m_rect == rect)
        return;
    if (underLayer()) {
        // Both places must be painted again: the old one still shows the object and the new one
        // does not yet. A box moved from x 0–100 to x 300–400 marks 0–400.
        Box before = drawnBounds();
        m_rect = rect;
        invalidateLayers(unite(before, drawnBounds()));
    } else {
        m_rect = rect;
    }
    if (m_engine)
        m_engine->requestRepaint();
}

Box Object::box() const
{
    // A root fills the canvas, or 1620 by 1080 units while it has no engine. Nothing is stored, so
    // a parent's new rect counts at the next call.
    if (!m_parent)
        return m_engine ? m_engine->canvasBox() : Box { 0, 0, 1620, 1080 };
    return m_rect.resolve(m_parent->box());
}

void Object::invalidateLayers()
{
    // The walk goes on past the first layer found, because layers nest and an outer one also holds
    // what the inner one shows.
    for (Object* o = this; o; o = o->m_parent) {
        if (o->m_layer)
            o->m_layer->invalidate();
    }
}

void Object::invalidateLayers(Box const& part)
{
    for (Object* o = this; o; o = o->m_parent) {
        if (o->m_layer)
            o->m_layer->invalidate(part);
    }
}

bool Object::underLayer() const
{
    for (Object const* o = this; o; o = o->m_parent) {
        if (o->m_layer)
            return true;
    }
    return false;
}

namespace {

void uniteShown(Object const& o, Box& bounds)
{
    for (auto const& child : o.children()) {
        if (!child->activeSelf() || child->pendingDestroy())
            continue;
        bounds = unite(bounds, child->box());
        uniteShown(*child, bounds);
    }
}

} // namespace

Box Object::drawnBounds() const
{
    Box bounds = box();
    uniteShown(*this, bounds);
    return bounds;
}

Engine& Object::engine() const
{
    MV_ASSERT(
        m_engine, "Object::engine: the object is not in a live scene; add it under the scene root first");
    return *m_engine;
}

void Object::attachComponent(std::unique_ptr<Component> component)
{
    component->m_object = this;
    if (auto* layer = dynamic_cast<CachedLayer*>(component.get())) {
        MV_ASSERT(!m_layer, "Object::attachComponent: an object takes one cached layer; nest another object");
        // Set before underLayer() is asked, so that a new layer counts as holding its own object.
        m_layer = layer;
    }
    if (underLayer())
        invalidateLayers(box());
    Component& ref = *component;
    m_components.push_back(std::move(component));
    if (m_engine && !ref.m_awoken) {
        // Raised before the call, so that an awake() that leads back to attach() does not wake the
        // component a second time. The component is already in the list, where get() finds it.
        ref.m_awoken = true;
        ref.awake();
    }
}

void Object::attach(Engine& engine)
{
    m_engine = &engine;
    // Index loops: awake() may add components or children.
    for (size_t i = 0; i < m_components.size(); ++i) {
        auto* c = m_components[i].get();
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->awake();
        }
    }
    // A child's awake() may move an object to the persistent root; walk a copy.
    std::vector<Object*> children;
    for (auto& child : m_children)
        children.push_back(child.get());
    for (auto* child : children)
        child->attach(engine);
}

void Object::detachAndNotify()
{
    if (m_detached)
        return;
    m_detached = true;
    for (auto& child : m_children)
        child->detachAndNotify();
    for (auto& c : m_components) {
        // Only a component that was woken hears of its end. The engine forgets it afterwards, so
        // onDestroy() can still use the engine.
        if (c->m_awoken)
            c->onDestroy();
        if (m_engine)
            m_engine->forgetComponent(*c);
    }
}

} // namespace Platform
