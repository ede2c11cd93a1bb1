#pragma once

#include <string>
#include <vector>

namespace Platform {

class Services;

// Hands a file to the system's send facility, so that the clinician can pass it on by
// mail or to another application.
//
// On the desktop the facility is xdg-email, started with an argument list (never through
// a shell, so no character of a path or text can run anything): the file attached, the
// subject and the message as the body. Where there is none, or it cannot be started, the
// file's folder is opened instead and the caller tells the clinician where the file is.
//
// On Android the same operation is the standard send action, reached through the
// player's bridge to Java: an android.content.Intent made with its no-argument
// constructor, setAction(ACTION_SEND), setType(mimeType), putExtra for EXTRA_SUBJECT and
// EXTRA_TITLE (the subject and the title) and EXTRA_TEXT (the message); a java.io.File of
// the path whose exists() is logged as "File exist : True" or "False" and, when true,
// Uri.fromFile(file) added as EXTRA_STREAM; then the current activity's startActivity
// with the intent, without a chooser. That build is not part of this program.
class FileSender {
public:
    struct Message {
        std::string path;
        std::string mimeType;
        std::string subject;
        std::string title;
        std::string text;
    };
    enum class Outcome {
        Handed, // the send facility was started with the file
        FolderOpened, // no send facility: the file's folder was opened
        Failed, // neither could be done; see `detail`
    };
    struct Result {
        Outcome outcome { Outcome::Failed };
        std::string folder;
        std::string detail;
    };

    explicit FileSender(Services& services);

    // The program started as the send facility, looked up on the PATH; tests put a stand-in
    // here. Without a window the default one is never started, only logged.
    void setProgram(std::string program);
    std::string const& program() const { return m_program; }

    // The argument list the send facility is started with.
    static std::vector<std::string> arguments(Message const& message);

    Result send(Message const& message);

    // Every argument list handed on so far, for tests and scripts.
    std::vector<std::vector<std::string>> const& handed() const { return m_handed; }

private:
    Result openFolder(Message const& message, std::string reason);

    Services& m_services;
    std::string m_program { "xdg-email" };
    bool m_programChosen { false };
    std::vector<std::vector<std::string>> m_handed;
};

} // namespace Platform
