#pragma once

#include "core/Usuario.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Platform {
class Object;
struct Notification;
} // namespace Platform

// One patient of the patient list: a press paints it as chosen and tells the screen and
// every other patient button, over the message bus, which patient was picked.
class UserSelectButton : public Platform::Component {
public:
    // The template the list copies for each patient: a button with this component, the
    // name as its first label and the date of birth and pathology as its second.
    static std::unique_ptr<Platform::Object> plantilla();

    UserSelectButton();
    void awake() override;

    void ButtonPressed();
    void BotonApretado(Platform::Notification const& notification);
    void Relist();

    void pintarSeleccionado();
    void pintarNoSeleccionado();

    Usuario user;
};
