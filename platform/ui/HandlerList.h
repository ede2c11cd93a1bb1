#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The handlers a control runs, each under the name that scripts use to find the control
// (`click @HANDLER` or `@HANDLER(ARG)`), in the order they were added.
template<typename... Args> class HandlerList {
public:
    void add(std::string name, std::function<void(Args...)> action, std::optional<std::string> argument = {})
    {
        m_handlers.push_back({ std::move(name), std::move(argument), std::move(action) });
    }
    void clear() { m_handlers.clear(); }

    // A handler may add or clear handlers; the ones present when the run starts all run.
    void run(Args... args) const
    {
        auto handlers = m_handlers;
        for (auto& h : handlers) {
            if (h.action)
                h.action(args...);
        }
    }

    // Whether a handler of that name is bound, with that argument when one is given.
    bool contains(std::string_view name, std::optional<std::string_view> argument) const
    {
        for (auto const& h : m_handlers) {
            if (h.name == name && (!argument || (h.argument && *h.argument == *argument)))
                return true;
        }
        return false;
    }

private:
    struct Handler {
        std::string name;
        std::optional<std::string> argument;
        std::function<void(Args...)> action;
    };
    std::vector<Handler> m_handlers;
};

} // namespace Platform
