#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <string>

namespace Platform {
class Engine;
class Label;
} // namespace Platform

// The notice that a screen could not be opened because this version does not have it:
// a card at the foot of every screen, over whatever is shown, that goes by itself after
// a few seconds. The log has the scene's name; the clinician reads why nothing happened.
class UnavailableSceneNotice : public Platform::Component {
public:
    static constexpr double seconds = 4;

    // Makes the engine show the notice, with the text that `texto` gives at that moment,
    // whenever it refuses a scene.
    static void install(Platform::Engine& engine, std::function<std::string()> texto);

    void show(std::string const& text);
    void update(float dt) override;

private:
    Platform::Label* m_label { nullptr };
    double m_left { 0 };
};
