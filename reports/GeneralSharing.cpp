/*
 * Hands a session's CSV results file to the system's send facility, writing it first from the
 * stored runs when it is absent or unreadable. OnShareTextWithImage starts the share coroutine,
 * which finds the path, rebuilds the file if needed and sends it. awake has to come first, as it
 * creates the sender.
 */
#include "reports/GeneralSharing.h"

#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "flow/CsvSesion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/FileSender.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Label.h"

#include <filesystem>
#include <fstream>
#include <system_error>

GeneralSharing::GeneralSharing() = default;
GeneralSharing::~GeneralSharing() = default;

void GeneralSharing::awake()
{
    m_sender = std::make_unique<Platform::FileSender>(engine().services());
}

Platform::FileSender& GeneralSharing::sender()
{
    MV_ASSERT(m_sender, "GeneralSharing::sender: attach the component to a live scene first");
    return *m_sender;
}

void GeneralSharing::OnShareTextWithImage()
{
    Platform::Log::line("GeneralSharing: sharing the session's results file");
    if (m_sharing) {
        Platform::Log::line("GeneralSharing: a share is already running; the press is ignored");
        return;
    }
    // Set before the routine starts, so a press during its first wait is turned away; share()
    // clears it on both of its exits.
    m_sharing = true;
    startRoutine(share());
}

Platform::Routine GeneralSharing::share()
{
    co_await Platform::EndOfFrame {};
    AccessBBDD* db = acceso;
    int session = idSesion;
    // Database and session id are replaced together, so that the id is looked up in the database
    // it belongs to.
    if (!db && EstadoJuego::estadoJuego) {
        db = EstadoJuego::estadoJuego->acceso.get();
        session = EstadoJuego::estadoJuego->usuarioActual.idSesion;
    }
    std::string path = db ? db->selectPath(session) : std::string();
    std::error_code error;
    // The error_code form reports a failed lookup as false instead of throwing, and opening the
    // file also shows that it can be read, which its existence alone would not.
    bool readable = !path.empty() && std::filesystem::is_regular_file(path, error)
        && std::ifstream(path, std::ios::binary).is_open();
    if (!readable && db) {
        // A session that ended without its file, or whose file was lost or could not be
        // written, gets it now from its stored runs.
        Platform::Log::line("GeneralSharing: session " + std::to_string(session)
            + (path.empty() ? " has no results file stored" : " keeps " + path + ", which cannot be read")
            + "; it is written from the stored runs");
        // The patient's details come from the current user, but the id must be that of the session
        // being shared, which can differ when acceso was set on this component.
        Usuario paciente = EstadoJuego::estadoJuego ? EstadoJuego::estadoJuego->usuarioActual : Usuario {};
        paciente.idSesion = session;
        auto written = CsvSesion::escribirSesion(*db, paciente, engine().services().dataFolder());
        readable = written.estado == CsvSesion::Estado::Escrito;
        path = written.path;
        if (!readable) {
            bool nothing = written.estado == CsvSesion::Estado::NadaGuardado;
            Platform::Log::line(nothing
                    ? "GeneralSharing: the session has no stored run; nothing to share"
                    : "GeneralSharing: the session file could not be written; nothing shared");
            if (noticeText)
                noticeText->setText(nothing ? nothingText : failedText);
            if (notice)
                notice->setActive(true);
        }
    }
    if (!readable) {
        m_sharing = false;
        co_return;
    }
    // For Spanish the texts already held are kept; for another language they are replaced before
    // the message is built from them.
    if (engine().services().systemLanguage() != "es") {
        descr = "In the attached file you can find all the measures obtained by the dudodation";
        resultados = "Results";
    }
    Platform::FileSender::Message message;
    message.path = path;
    message.mimeType = "text/csv";
    message.subject = "ORVEL - Tessivo Dudodation - " + resultados;
    message.title = message.subject;
    message.text = descr;
    Platform::Log::line("GeneralSharing: " + path + " is there; it goes to the system's send facility");
    auto result = m_sender->send(message);
    // When the file was not handed over, the notice names the folder from the result instead, and
    // the flag is still cleared below so that a new press works.
    if (result.outcome != Platform::FileSender::Outcome::Handed) {
        if (noticeText)
            noticeText->setText(folderWord + result.folder);
        if (notice)
            notice->setActive(true);
    }
    m_sharing = false;
}
