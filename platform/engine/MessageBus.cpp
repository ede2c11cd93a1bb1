#include "platform/engine/MessageBus.h"

#include "platform/engine/Component.h"

#include <algorithm>

namespace Platform {

MessageBus& MessageBus::instance()
{
    static MessageBus bus;
    return bus;
}

void MessageBus::registerFor(Component& receiver, std::string const& name)
{
    auto& list = m_lists[name];
    auto [it, added] = list.members.try_emplace(&receiver, receiver.weak());
    if (!added) {
        if (it->second.get() == &receiver)
            return;
        // The address belonged to a component that is gone; this is a new one.
        it->second = receiver.weak();
    }
    list.inOrder.push_back({ &receiver, receiver.weak() });
}

void MessageBus::post(Component* sender, std::string const& name)
{
    deliver(Notification(sender, name));
}

void MessageBus::post(Component* sender, std::string const& name, std::any data)
{
    deliver(Notification(sender, name, std::move(data)));
}

void MessageBus::deliver(Notification const& notification)
{
    auto found = m_lists.find(notification.name);
    if (found == m_lists.end())
        return;
    // Receivers may register, post or remove objects while this runs; they act on the
    // registry, and this delivery goes to the receivers registered when it began.
    std::vector<Weak<Component>> receivers;
    receivers.reserve(found->second.inOrder.size());
    for (auto const& r : found->second.inOrder)
        receivers.push_back(r.receiver);
    for (auto const& w : receivers) {
        if (auto* c = w.get(); c && c->hasMethod(notification.name))
            c->callMethod(notification.name, &notification);
    }

    auto& list = m_lists[notification.name];
    std::erase_if(list.inOrder, [&](Registration const& r) {
        if (r.receiver)
            return false;
        if (auto m = list.members.find(r.address); m != list.members.end() && !m->second)
            list.members.erase(m);
        return true;
    });
}

void MessageBus::bindReceiver(
    Component& receiver, std::string name, std::function<void(Notification const&)> method)
{
    receiver.bindWithArgument(std::move(name), [method = std::move(method)](void const* argument) {
        if (argument)
            method(*static_cast<Notification const*>(argument));
    });
}

} // namespace Platform
