#pragma once

#include <memory>

namespace Platform {

// A handle that does not keep its target alive and reads as null once the target is
// gone. Targets hand these out from a life token that dies with them.
template<typename T> class Weak {
public:
    Weak() = default;
    Weak(T* target, std::weak_ptr<void> life)
        : m_target(target)
        , m_life(std::move(life))
    {
    }

    T* get() const { return m_life.expired() ? nullptr : m_target; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

    template<typename U> Weak<U> as() const { return Weak<U>(static_cast<U*>(m_target), m_life); }

private:
    T* m_target { nullptr };
    std::weak_ptr<void> m_life;
};

} // namespace Platform
