/*
 * Builds the PDF report of a session and follows it to its end. A press names the file, clears the
 * last outcome, fills the builder's contents and starts the build, whose callback either sets
 * pdfDone or calls fail(). Meanwhile the routine run() waits for one of the two flags and opens
 * the file on success. m_running stays set from the press until run() or fail() clears it, and a
 * press in between is ignored.
 */
#include "reports/SessionReport.h"

#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Label.h"
#include "reports/PatientAge.h"
#include "reports/pdfBuilder.h"

#include <filesystem>
#include <system_error>

namespace {

// Here `from` is a set of characters, not a word to search for: each byte found in it becomes
// `to`, and the length stays the same.
std::string replaced(std::string text, std::string_view from, char to)
{
    for (auto& c : text) {
        if (from.find(c) != std::string_view::npos)
            c = to;
    }
    return text;
}

} // namespace

std::string SessionReport::reportFileName(
    std::string const& nombre, std::string const& fechaSesion, int orden)
{
    // Spaces become '-' and the separators '_', so "3/4 10:30" turns into "3_4-10_30".
    std::string date = replaced(replaced(fechaSesion, " ", '-'), "\\/:", '_');
    // A stored date is some 16 bytes; one of an edited database may be of any length and
    // is cut, as in the CSV's name, so that the name keeps its room.
    constexpr std::size_t maxDate = 40;
    // orden counts the earlier sessions of the same date: 0 adds nothing, while 1 adds "_2" for
    // the second session.
    std::string suffix = orden > 0 ? "_" + std::to_string(orden + 1) : std::string();
    std::string tail = "_Dudodation_"
        + Platform::FileNames::fitName(Platform::FileNames::safePart(date), maxDate) + suffix + ".pdf";
    // A file name holds 255 bytes on the usual file systems; the name gives way first.
    constexpr std::size_t maxName = 255;
    // The sizes are unsigned, so the comparison keeps a long tail from wrapping round. With a
    // 16-byte date and no suffix the tail is 32 bytes, which leaves 223 for the name.
    std::size_t room = tail.size() < maxName ? maxName - tail.size() : 0;
    std::string name = Platform::FileNames::fitName(Platform::FileNames::safePart(nombre), room);
    return name + tail;
}

void SessionReport::ShowsReportPosturography(
    Usuario const& user, Paths const& paths, std::string const& captureFailure)
{
    if (m_running) {
        Platform::Log::line("SessionReport: a report is already being built; the press is ignored");
        return;
    }
    MV_ASSERT(builder, "SessionReport::ShowsReportPosturography: set `builder` to the screen's pdfBuilder");
    auto& services = engine().services();
    std::string folder = services.dataFolder() + "/Reports_PDF";
    auto* estado = EstadoJuego::estadoJuego;
    int orden = estado && estado->acceso ? estado->acceso->sesionesAnterioresMismaFecha(user.idSesion) : 0;
    m_reportPath = folder + "/" + reportFileName(user.nombre, user.fechaSesion, orden);
    // Cleared before the build starts, because its callback may set them again before buildPDF
    // returns.
    pdfDone = false;
    pdfFailed = false;
    failure.clear();
    if (failureNotice)
        failureNotice->setActive(false);
    m_running = true;
    // Checked only after the reset and the path are set, since fail() logs that path and leaves
    // its own flags behind.
    if (!captureFailure.empty()) {
        fail(captureFailure);
        return;
    }

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        fail("cannot create the folder " + folder + ": " + error.message());
        return;
    }
    builder->contents = { user, PatientAge::enAnos(user.fechaNacimiento, Platform::Clock::now()),
        sessionNotes ? sessionNotes() : std::string(), services.settings().getString("clinicianName", ""),
        ProgressReport::of(user.idUser) };
    // Replaces the arm in the report's copy of the patient only; with no sessionArm, or no answer
    // from it, the copy stays as filled.
    if (auto arm = sessionArm ? sessionArm() : std::nullopt)
        builder->contents.paciente.brazo = *arm;
    std::string resources = services.resourcePath("MediaPosturographyReport");
    // The callback holds a weak reference, so a build that ends after this component is gone
    // changes nothing.
    builder->buildPDF(resources, exerciseDone, paths, resources + "/background.jpg", m_reportPath, leng,
        [weak = weak<SessionReport>()](bool written, std::string const& reason) {
            if (!weak)
                return;
            if (written)
                weak->pdfDone = true;
            else
                weak->fail(reason);
        });
    // Reached with the flag set when the callback has already run fail(). Going on would show the
    // path again and wait for a file that was not written.
    if (pdfFailed)
        return;
    if (savedPathLabel) {
        savedPathLabel->object().setActive(true);
        savedPathLabel->setText(savedWord + m_reportPath);
    }
    startRoutine(run(m_reportPath));
}

// The path is taken by value, so the coroutine keeps its own copy across waits. The flags are
// checked before each wait, so a build already done opens at once, and a later one up to about two
// seconds after it ends.
Platform::Routine SessionReport::run(std::string reportPath)
{
    while (!pdfDone && !pdfFailed)
        co_await Platform::WaitSeconds { 2 };
    if (pdfFailed)
        co_return;
    m_running = false;
    engine().services().openFile(reportPath);
    if (onFinished)
        onFinished(true);
}

void SessionReport::fail(std::string const& reason)
{
    // Ends a waiting run(), so that it cannot go on after the failure is shown.
    stopAllRoutines();
    pdfFailed = true;
    failure = reason;
    m_running = false;
    Platform::Log::line("SessionReport: the report " + m_reportPath + " was not written: " + reason);
    if (savedPathLabel)
        savedPathLabel->object().setActive(false);
    if (failureText)
        failureText->setText(failedWord + reason);
    if (failureNotice)
        failureNotice->setActive(true);
    // Called last, when the flags, the reason and the notice already show the final state.
    if (onFinished)
        onFinished(false);
}
