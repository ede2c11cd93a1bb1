#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class CachedLayer;
class Engine;

// A node of the scene tree. It owns its children and its components; neither is ever
// copied. Destroying is deferred to the end of the frame (Engine::destroy).
class Object {
public:
    explicit Object(std::string name, Rect rect = Rect::fill());
    ~Object();
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

    std::string const& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // A short text that scenes attach to an object, such as the exercise id of a card.
    std::string const& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    Object* parent() const { return m_parent; }
    std::vector<std::unique_ptr<Object>> const& children() const { return m_children; }
    Object& addChild(std::unique_ptr<Object> child);
    Object& addChild(std::string name, Rect rect = Rect::fill());
    // Finds a descendant (not this object) by name, depth first.
    Object* findChild(std::string_view name) const;

    template<typename T, typename... Args> T& add(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attachComponent(std::move(component));
        return ref;
    }

    template<typename T> T* get() const
    {
        for (auto const& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }

    // The first component of type T on one of the direct children, in child order.
    template<typename T> T* getInDirectChildren() const
    {
        for (auto const& child : m_children) {
            if (auto* t = child->get<T>())
                return t;
        }
        return nullptr;
    }

    template<typename T> T* getInChildren() const
    {
        if (auto* t = get<T>())
            return t;
        for (auto const& child : m_children) {
            if (auto* t = child->getInChildren<T>())
                return t;
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Component>> const& components() const { return m_components; }

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    // Showing, hiding and moving an object changes the screen: the next frame is drawn.
    void setActive(bool active);

    Rect const& rect() const { return m_rect; }
    void setRect(Rect rect);
    // The object's box in canvas units, resolved through every parent.
    Box box() const;

    bool isAttached() const { return m_engine != nullptr; }
    Engine& engine() const;
    bool pendingDestroy() const { return m_pendingDestroy; }

    Weak<Object> weak() { return Weak<Object>(this, m_life); }

    // The cached layer on this object, if it has one.
    CachedLayer* layer() const { return m_layer; }
    // What this object draws changed: every cached layer that holds it paints again, the
    // whole of it or where `part` (a box of the canvas) lies.
    void invalidateLayers();
    void invalidateLayers(Box const& part);
    // Whether a cached layer holds this object (on it or on a parent).
    bool underLayer() const;
    // The boxes of this object and of everything shown under it.
    Box drawnBounds() const;

private:
    friend class Engine;

    void attachComponent(std::unique_ptr<Component> component);
    void attach(Engine& engine);
    void detachAndNotify();

    std::string m_name;
    std::string m_tag;
    Rect m_rect;
    bool m_active { true };
    bool m_pendingDestroy { false };
    bool m_detached { false };
    Object* m_parent { nullptr };
    Engine* m_engine { nullptr };
    CachedLayer* m_layer { nullptr };
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<char> m_life { std::make_shared<char>() };
};

} // namespace Platform
