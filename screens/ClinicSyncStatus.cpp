/*
 * Runs the clinic sync from the scene flow and turns its stored status into text. start() creates
 * the service only if a server is set; without it the other methods return early. Sincronizar()
 * starts a sync and books the next, update() polls for the result, and showStatus() rereads the
 * status from the data folder and writes it to labels found by name, so it has an effect only
 * while the patient list's label exists. Renames shown there are marked as seen once another scene
 * loads.
 */
#include "screens/ClinicSyncStatus.h"

#include "core/ClinicSyncService.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MessageBus.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"

#include <chrono>

using namespace Platform;

namespace {

// The entry's parts, by position.
enum Part {
    // These values index the ';' parts of both the dictionary entry and the fallback, so a new
    // part goes at the end of all three; that is why SyncedHours stands apart from SyncedMinutes.
    SyncedMinutes,
    SyncedNow,
    Unreachable,
    PasswordRefused,
    CertificateRefused,
    NewerSchema,
    Failed,
    DiskFull,
    Syncing,
    Renamed,
    NotYet,
    PassfileRefused,
    SyncedHours,
};

// The parts must follow the order of Part, and none may contain ';' itself.
char const* const fallback
    = "Synced {0} min ago;Synced just now;Clinic server unreachable: {0} sessions waiting;"
      "Clinic server refused the password: {0} sessions waiting;Clinic server's certificate "
      "does not verify: {0} sessions waiting;Clinic server is newer than this program: update "
      "Marevo ({0} sessions waiting);Clinic sync failed: {0} sessions waiting;This tablet's "
      "disk is full: the clinic's data cannot be stored;Syncing with the clinic server…;Two "
      "patients were named \"{0}\": the second is now \"{1}\";Not synced yet: {0} sessions "
      "waiting;clinic.pgpass may be read by others: {0} sessions waiting;Synced {0} h ago";

// The fallback works part by part, so a dictionary entry that lacks only the later parts still
// supplies the earlier ones.
std::string part(std::string const& texts, Part p)
{
    auto t = Text::part(texts, ';', p);
    return t.empty() ? Text::part(fallback, ';', p) : t;
}

std::string filled(std::string text, std::string const& first, std::string const& second = {})
{
    text = Text::replaceAll(std::move(text), "{0}", first);
    return Text::replaceAll(std::move(text), "{1}", second);
}

// Wall-clock time since the epoch, which can be set back; statusLine() allows for that.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string texts()
{
    auto* estado = EstadoJuego::estadoJuego;
    return estado ? estado->texto("ClinicSync") : std::string();
}

} // namespace

ClinicSyncStatus::ClinicSyncStatus() = default;
// Defined here, where ClinicSyncService is a complete type, because the header only declares it
// and unique_ptr needs the full type to delete it.
ClinicSyncStatus::~ClinicSyncStatus() = default;

// The first case that applies wins: a running sync, then a tablet that has neither synced nor
// failed, then the last failure, and only then the age of the last success. A failure therefore
// hides an earlier success.
std::string ClinicSyncStatus::statusLine(
    ClinicSync::Status const& status, int64_t now, bool syncing, std::string const& texts)
{
    using Outcome = ClinicSync::Outcome;
    auto waiting = std::to_string(status.sessionsWaiting);
    if (syncing)
        return part(texts, Syncing);
    if (!status.everSynced && status.lastFailure.empty())
        return filled(part(texts, NotYet), waiting);
    if (!status.lastFailure.empty()) {
        switch (status.lastOutcome) {
        case Outcome::Unreachable:
        case Outcome::Dropped:
            return filled(part(texts, Unreachable), waiting);
        case Outcome::Password:
            return filled(part(texts, PasswordRefused), waiting);
        case Outcome::Certificate:
            return filled(part(texts, CertificateRefused), waiting);
        case Outcome::Passfile:
            return filled(part(texts, PassfileRefused), waiting);
        case Outcome::NewerSchema:
            return filled(part(texts, NewerSchema), waiting);
        case Outcome::DiskFull:
            return part(texts, DiskFull);
        default:
            return filled(part(texts, Failed), waiting);
        }
    }
    // Whole minutes, rounded down: 59 seconds gives 0 and reads as just now, 90 seconds gives 1.
    // The lower limit of 0 covers a clock set back since the sync.
    int64_t minutes = std::max<int64_t>(0, (now - status.lastSuccessMs) / 60000);
    if (minutes < 1)
        return part(texts, SyncedNow);
    // Minutes are used up to 119; from 120 on whole hours, so 150 minutes reads as 2 h.
    if (minutes < 120)
        return filled(part(texts, SyncedMinutes), std::to_string(minutes));
    return filled(part(texts, SyncedHours), std::to_string(minutes / 60));
}

std::string ClinicSyncStatus::renameLine(
    std::pair<std::string, std::string> const& rename, std::string const& texts)
{
    return filled(part(texts, Renamed), rename.first, rename.second);
}

void ClinicSyncStatus::start()
{
    auto& services = engine().services();
    std::string setting = services.settings().getString("clinicServer");
    if (setting.empty())
        return;
    m_dataFolder = services.dataFolder();
    std::string tablet = services.settings().getString("tabletName");
    std::string whyNot;
    auto connection = ClinicSync::connectionString(setting, m_dataFolder, whyNot);
    if (!connection)
        Log::line("ClinicSync: " + whyNot);
    // The service is created even if no connection string could be made; it then gets an empty
    // one, and configured() is still true.
    m_service = std::make_unique<ClinicSyncService>(ClinicSync::Options { m_dataFolder,
        connection.value_or(""), tablet.empty() ? ClinicSync::defaultTabletName() : tablet, 0 });
    engine().onSceneLoaded(weak(), [this](int, std::string const& name) { sceneLoaded(name); });
    bind("Sincronizar", [this] { Sincronizar(); });
    // The subscription serves later loads; the scene already open is handled here directly.
    sceneLoaded(engine().sceneName());
}

bool ClinicSyncStatus::Sincronizar()
{
    if (!m_service)
        return false;
    // Every five minutes from the last one, by a delayed call, which wakes an idle window.
    cancelInvokes();
    invoke("Sincronizar", secondsBetweenSyncs);
    bool started = m_service->start();
    // Comes after the start so that the line can already say that a sync is running.
    showStatus();
    return started;
}

void ClinicSyncStatus::sceneLoaded(std::string const& name)
{
    // Renames count as seen only if they were shown and the list has been left, so a notice stays
    // across syncs while the list is open.
    if (name != "S2buscarUsuario" && m_shownRenames) {
        // The clinician has seen them on the list.
        ClinicSync::markRenamesSeen(m_dataFolder);
        m_shownRenames = false;
    }
    if (name == "S2buscarUsuario") {
        auto* canvas = engine().find("Canvas");
        Object& parent = canvas ? *canvas : engine().sceneRoot();
        // Under the list, where the action side ends.
        Ui::label(parent, "estadoSincronizacion", Rect::anchored(0, 0, 600, 28, 1100, 40), "",
            Theme::textBody, Theme::textMuted(), Label::Align::Left);
        // A rename is named in the action side, under its buttons, where it has room to wrap.
        auto* acciones = engine().find("Acciones");
        Ui::label(acciones ? *acciones : parent, "avisoSincronizacion",
            acciones ? Rect::anchored(0.5f, 0, 0, 110, 424, 180) : Rect::anchored(0, 0, 600, 68, 1100, 40),
            "", Theme::textBody, Theme::danger(), Label::Align::Left);
        // The labels must exist by now, because Sincronizar() ends in showStatus(), which looks
        // them up by name.
        Sincronizar();
    } else if (name == "S9resultados") {
        Sincronizar();
    }
}

void ClinicSyncStatus::showStatus()
{
    auto* line = engine().findComponent<Label>("estadoSincronizacion");
    auto* notice = engine().findComponent<Label>("avisoSincronizacion");
    if (!line || !m_service)
        return;
    auto status = ClinicSync::readStatus(m_dataFolder);
    line->setText(statusLine(status, nowMs(), m_service->running(), texts()));
    if (notice) {
        std::string renames;
        for (auto const& r : status.renames)
            renames += (renames.empty() ? "" : "  ") + renameLine(r, texts());
        notice->setText(renames);
        // Once set, the flag stays set through later refreshes, even one without renames, until
        // sceneLoaded() has marked them.
        m_shownRenames = m_shownRenames || !renames.empty();
    }
}

void ClinicSyncStatus::update(float dt)
{
    if (!m_service)
        return;
    // The background sync's result is collected here, in the component's own update, where labels
    // can be changed.
    if (auto result = m_service->takeResult()) {
        Log::line(std::string("ClinicSync: ")
            + (result->outcome == ClinicSync::Outcome::Done ? "" : "not synced: ") + result->message);
        showStatus();
        // Posted after failures too, so a listener learns that the sync ended, not that it
        // succeeded.
        MessageBus::instance().post(this, "ClinicSyncFinished");
    }
}
