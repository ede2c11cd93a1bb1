#pragma once

#include "core/Usuario.h"
#include "platform/engine/Component.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace Platform {
class Label;
class Object;
} // namespace Platform

class pdfBuilder;

// The report routine of the session results screen: names the report after the patient
// and the session date, has the builder write it into "Reports_PDF" under the data
// folder, says where it was saved, and opens it in the system's viewer once written. A
// build that fails ends the routine with a notice instead of leaving it waiting.
class SessionReport : public Platform::Component {
public:
    using Paths = std::array<std::string, 4>;

    // The report's file name: the patient's name and the session date made safe for a
    // file name and short enough for one; "_" + (orden + 1) after the date for a session
    // that shares its patient and date with `orden` earlier ones.
    static std::string reportFileName(
        std::string const& nombre, std::string const& fechaSesion, int orden = 0);

    // Ignored, with a log line, while a report is being built. A capture that could not
    // write a tab's picture passes its reason, which the notice then shows.
    void ShowsReportPosturography(
        Usuario const& user, Paths const& paths, std::string const& captureFailure = {});

    bool running() const { return m_running; }
    // The path of the last report started.
    std::string const& reportPath() const { return m_reportPath; }

    bool pdfDone { false };
    bool pdfFailed { false };
    std::string failure; // why the last build failed

    pdfBuilder* builder { nullptr };
    std::array<bool, 6> exerciseDone {};
    int leng { 0 };
    std::string savedWord; // written before the saved file's path
    std::string failedWord; // written before the reason of a failure
    // The session's observations as they stand when the report is asked for.
    std::function<std::string()> sessionNotes;
    // The arm of the session shown, as stored; none leaves the patient's own. A session
    // picked from the list of earlier ones was not necessarily of the arm last chosen.
    std::function<std::optional<std::string>()> sessionArm;
    Platform::Label* savedPathLabel { nullptr };
    Platform::Object* failureNotice { nullptr };
    Platform::Label* failureText { nullptr };
    // Called once per report, when it was opened or has failed.
    std::function<void(bool written)> onFinished;

private:
    Platform::Routine run(std::string reportPath);
    void fail(std::string const& reason);

    bool m_running { false };
    std::string m_reportPath;
};
