#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Engine;
class Label;
class Object;
} // namespace Platform

// The notice about stored data that any part of the program can give through the
// application state (a session that could not be marked finished, a session file that
// could not be written, a missing dictionary): a card near the top of every screen,
// over whatever is shown, that stays until the clinician closes it.
class DataNotice : public Platform::Component {
public:
    static void install(Platform::Engine& engine);

    void update(float dt) override;
    void OcultarAvisoDatos();
    std::string const& texto() const { return m_texto; }

private:
    Platform::Object* m_card { nullptr };
    Platform::Label* m_label { nullptr };
    std::string m_texto;
};
