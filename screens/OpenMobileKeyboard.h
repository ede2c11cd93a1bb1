#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>

namespace Platform {
class InputField;
class Program;
} // namespace Platform

// Starts an on-screen keyboard program while the text field on the same object is being
// edited, and stops it when the editing ends or the field goes away. The program is the
// setting "keyboardProgram"; where it cannot be started the log says so once, and the
// field takes typing as before.
class OpenMobileKeyboard : public Platform::Component {
public:
    OpenMobileKeyboard();
    ~OpenMobileKeyboard() override;

    void start() override;
    void onDestroy() override;

    void onInputSelect();
    void onInputDeselect();
    void launchKeyboard();
    void closeKeyboard();
    bool keyboardRunning() const;

    static std::string programaPorDefecto();

    Platform::InputField* _inputField { nullptr };
    std::unique_ptr<Platform::Program> _keyboard;
};
