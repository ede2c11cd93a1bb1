#pragma once

#include "platform/engine/Notification.h"
#include "platform/engine/Weak.h"

#include <any>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;

// One registry for the whole application through which components talk without holding
// each other: a component registers for a message name and from then on receives every
// post of that name, at once, in the order of registration, through its method bound
// under that name. A component without such a method is skipped; a component that is
// gone is dropped from the list.
class MessageBus {
public:
    static MessageBus& instance();

    // Registering twice has no further effect.
    void registerFor(Component& receiver, std::string const& name);
    void post(Component* sender, std::string const& name);
    void post(Component* sender, std::string const& name, std::any data);

    // Binds the receiving method `name` of a component (Component::bindWithArgument).
    static void bindReceiver(
        Component& receiver, std::string name, std::function<void(Notification const&)> method);

private:
    struct Registration {
        Component const* address;
        Weak<Component> receiver;
    };
    struct Registrations {
        std::vector<Registration> inOrder;
        // Who is in the list, so that a long list is not searched on every registration.
        std::unordered_map<Component const*, Weak<Component>> members;
    };

    void deliver(Notification const& notification);

    std::unordered_map<std::string, Registrations> m_lists;
};

} // namespace Platform
