/*
 * Tests the boxes that take part against one another on each step, and turns the difference from
 * the previous step's pairs into ended and began calls. Boxes are held weakly, and each change is
 * offered to both sides through methods bound by name. The new pairs are stored before anyone is
 * told, so a listener that asks for the current contacts already gets this step's.
 */
#include "platform/engine/Contacts.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"

#include <algorithm>

namespace Platform {

void Contacts::add(Weak<BoxCollider> collider)
{
    m_colliders.push_back(std::move(collider));
}

void Contacts::tell(BoxCollider* self, BoxCollider* other, char const* method)
{
    if (!self || !self->isAttached() || self->object().pendingDestroy())
        return;
    // Lives only until this function returns, so a listener must copy what it wants to keep.
    Contact contact { self, other };
    // A copy: a listener may add components to the object.
    std::vector<Weak<Component>> listeners;
    for (auto const& c : self->object().components())
        listeners.push_back(c->weak());
    for (auto& w : listeners) {
        if (auto* c = w.get(); c && c->hasMethod(method))
            c->callMethod(method, &contact);
    }
}

void Contacts::step()
{
    std::erase_if(m_colliders, [](Weak<BoxCollider> const& w) { return !w; });
    std::vector<BoxCollider*> live;
    for (auto& w : m_colliders) {
        if (w->takesPart())
            live.push_back(w.get());
    }

    std::vector<Pair> now;
    for (size_t i = 0; i < live.size(); ++i) {
        // Forms each pair once, earlier-added box first: three boxes give 0-1, 0-2 and 1-2.
        // Removals keep that order, so pairs of different steps compare a with a and b with b.
        for (size_t j = i + 1; j < live.size(); ++j) {
            auto* a = live[i];
            auto* b = live[j];
            if (&a->object() == &b->object() || !a->accepts(*b) || !b->accepts(*a) || !a->overlaps(*b))
                continue;
            now.push_back(
                { a->weak<BoxCollider>(), b->weak<BoxCollider>(), a->generation(), b->generation() });
        }
    }

    // A box that is gone matches nothing, so its pair ends. A generation that moves from 3 to 4
    // also breaks the match, which gives an end and a beginning in one step.
    auto same = [](Pair const& x, Pair const& y) {
        return x.a.get() && x.b.get() && x.a.get() == y.a.get() && x.b.get() == y.b.get()
            && x.generationA == y.generationA && x.generationB == y.generationB;
    };
    auto previous = std::exchange(m_pairs, now);
    // Endings first, so that a listener that keeps one flag sees a new contact last.
    for (auto& p : previous) {
        bool still = std::any_of(now.begin(), now.end(), [&](Pair const& n) { return same(p, n); });
        if (still)
            continue;
        tell(p.a.get(), p.b.get(), endedMethod);
        tell(p.b.get(), p.a.get(), endedMethod);
    }
    for (auto& n : now) {
        bool before
            = std::any_of(previous.begin(), previous.end(), [&](Pair const& p) { return same(p, n); });
        if (before)
            continue;
        tell(n.a.get(), n.b.get(), beganMethod);
        tell(n.b.get(), n.a.get(), beganMethod);
    }
}

std::vector<std::pair<BoxCollider*, BoxCollider*>> Contacts::current() const
{
    std::vector<std::pair<BoxCollider*, BoxCollider*>> out;
    for (auto const& p : m_pairs) {
        // Either box may have gone since the step that stored the pair.
        if (p.a && p.b)
            out.emplace_back(p.a.get(), p.b.get());
    }
    return out;
}

} // namespace Platform
