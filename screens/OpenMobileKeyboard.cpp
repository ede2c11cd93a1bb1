/*
 * Ties the life of an external keyboard program to the selection of a text field. start() hooks
 * the field's select and deselect events, which lead to launchKeyboard() and closeKeyboard(). The
 * _keyboard handle is the shared state: while it is set no second program is started, and closing
 * clears it. onDestroy() closes too, so the program does not outlive the field's component.
 */
#include "screens/OpenMobileKeyboard.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Program.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"

#include <set>

using namespace Platform;

namespace {

// Each program that cannot be started is reported once per run, not at every field.
bool primeraVez(std::string const& programa)
{
    // The set is shared by all fields; insert() reports true only for a name not yet in it.
    static std::set<std::string> avisados;
    return avisados.insert(programa).second;
}

} // namespace

OpenMobileKeyboard::OpenMobileKeyboard()
{
    bind("onInputSelect", [this] { onInputSelect(); });
    bind("onInputDeselect", [this] { onInputDeselect(); });
    bind("launchKeyboard", [this] { launchKeyboard(); });
    bind("closeKeyboard", [this] { closeKeyboard(); });
}

OpenMobileKeyboard::~OpenMobileKeyboard() = default;

std::string OpenMobileKeyboard::programaPorDefecto()
{
#ifdef _WIN32
    return "osk.exe";
#else
    return "onboard";
#endif
}

void OpenMobileKeyboard::start()
{
    _inputField = object().get<InputField>();
    if (!_inputField) {
        Log::line("OpenMobileKeyboard: the object \"" + object().name()
            + "\" has no text field; no keyboard is started");
        return;
    }
    // The field keeps the handlers, so they hold weak references and do nothing once the component
    // is gone.
    auto self = weak<OpenMobileKeyboard>();
    _inputField->onSelect("onInputSelect", [self] {
        if (auto* c = self.get())
            c->onInputSelect();
    });
    _inputField->onDeselect("onInputDeselect", [self] {
        if (auto* c = self.get())
            c->onInputDeselect();
    });
}

void OpenMobileKeyboard::onDestroy()
{
    closeKeyboard();
}

void OpenMobileKeyboard::onInputSelect()
{
    launchKeyboard();
}

void OpenMobileKeyboard::onInputDeselect()
{
    closeKeyboard();
}

bool OpenMobileKeyboard::keyboardRunning() const
{
    return _keyboard && _keyboard->running();
}

void OpenMobileKeyboard::launchKeyboard()
{
    if (_keyboard)
        return;
    auto& services = engine().services();
    std::string programa = services.settings().getString("keyboardProgram", programaPorDefecto());
    // An empty program name means that no keyboard is started, without a log line.
    if (programa.empty())
        return;
    if (services.offscreen()) {
        if (primeraVez(programa))
            Log::line(
                "OpenMobileKeyboard: without a window the keyboard \"" + programa + "\" is not started");
        return;
    }
    std::string error;
    // On failure the handle stays null, so the next selection tries again, though the log line is
    // not repeated.
    _keyboard = Program::start(programa, error);
    if (!_keyboard && primeraVez(programa))
        Log::line("OpenMobileKeyboard: the keyboard \"" + programa + "\" cannot be started (" + error
            + "); typing goes on with the device's own keyboard");
}

void OpenMobileKeyboard::closeKeyboard()
{
    if (!_keyboard)
        return;
    _keyboard->stop();
    // Clearing the handle is what lets the next selection start the program again.
    _keyboard.reset();
}
