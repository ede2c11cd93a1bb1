#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>

namespace Platform {
class FileSender;
class Label;
class Object;
} // namespace Platform

class AccessBBDD;

// Sends the session's CSV file, the one whose path the database keeps for the current
// session (written first from the stored runs when there is none, or it is gone), through the system's send
// facility, with the subject and the message in the device's language (Spanish on a Spanish device, English
// on any other).
class GeneralSharing : public Platform::Component {
public:
    GeneralSharing();
    ~GeneralSharing() override;

    void awake() override;

    // The share control's handler. Ignored while a share is running.
    void OnShareTextWithImage();

    bool sharing() const { return m_sharing; }
    Platform::FileSender& sender();

    std::string resultados { "Resultados" };
    std::string descr { "En el archivo adjunto podrá encontrar la totalidad de las medidas extraidas por la "
                        "dudodación" };

    // Where the session's id and the database come from; the application state by default.
    AccessBBDD* acceso { nullptr };
    int idSesion { -1 };
    // Shown, with `folderWord` and the folder, when there is no send facility.
    Platform::Object* notice { nullptr };
    Platform::Label* noticeText { nullptr };
    std::string folderWord;
    // Shown in the same notice when the session has no stored run, and when its file
    // could not be written.
    std::string nothingText;
    std::string failedText;

private:
    Platform::Routine share();

    std::unique_ptr<Platform::FileSender> m_sender;
    bool m_sharing { false };
};
