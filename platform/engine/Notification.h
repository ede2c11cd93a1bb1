#pragma once

#include <any>
#include <string>

namespace Platform {

class Component;

// What the message bus hands to each receiver: who posted it, its name and its payload,
// which is empty when the poster gave none.
struct Notification {
    Notification(Component* sender_, std::string name_)
        : sender(sender_)
        , name(std::move(name_))
    {
    }
    Notification(Component* sender_, std::string name_, std::any data_)
        : sender(sender_)
        , name(std::move(name_))
        , data(std::move(data_))
    {
    }

    // The payload as T, or nullptr when it holds nothing or something else.
    template<typename T> T const* get() const { return std::any_cast<T>(&data); }

    Component* sender;
    std::string name;
    std::any data;
};

} // namespace Platform
