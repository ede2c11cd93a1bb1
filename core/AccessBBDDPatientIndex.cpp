// The patient list's side of AccessBBDD: the index of names it is drawn from, kept in
// step with every patient write, and the one-patient read of the rows it shows.
#include "core/AccessBBDD.h"
#include "core/PatientIndexStore.h"
#include "platform/services/Log.h"
#include "platform/services/NameText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

PatientIndex const& AccessBBDD::patientIndex(bool askTheFile)
{
    applyFoundDamage();
    if (!m_db || !askTheFile)
        return m_index;
    // The counter moves only when another connection (a second copy of the program, a
    // tool) commits; this connection's own writes reach the index as they are made.
    // The list asks every frame, so once it has an index it does not wait for another
    // program's lock: it keeps what it has and asks again next time.
    int64_t version = -1;
    try {
        if (m_indexLoaded)
            m_db->setBusyTimeout(0);
        version = m_db->execAndGet("PRAGMA data_version").getInt64();
    } catch (std::exception const& e) {
        if (!m_indexLoaded)
            Platform::Log::line(std::string("AccessBBDD patientIndex: ") + e.what());
    }
    if (m_indexLoaded) {
        try {
            m_db->setBusyTimeout(m_busyTimeoutMs);
        } catch (std::exception const& e) {
            Platform::Log::line(std::string("AccessBBDD patientIndex: ") + e.what());
        }
        if (version == -1 || version == m_indexDataVersion)
            return m_index;
    }
    // Reading the index may store the keys of patients that have none.
    if (m_integrityPending && !checkIntegrityNow())
        return m_index;
    m_indexBusy = false;
    auto note = [this](std::exception const& e) {
        noteFailure("patientIndex", e);
        auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
        if (sqlite && (sqlite->getErrorCode() == SQLITE_BUSY || sqlite->getErrorCode() == SQLITE_LOCKED))
            m_indexBusy = true;
    };
    if (PatientIndexStore::load(*m_db, m_index, note)) {
        m_indexLoaded = true;
        m_indexChanged = false;
        m_indexDataVersion = version;
    }
    // A damaged file shows no patient; the list says why instead.
    applyFoundDamage();
    return m_index;
}

AccessBBDD::OpenState AccessBBDD::patientIndexState() const
{
    if (!m_db || m_indexLoaded)
        return m_db ? OpenState::Open : m_state;
    return m_indexBusy ? OpenState::Busy : OpenState::Unreadable;
}

std::optional<Usuario> AccessBBDD::selectUsuario(int idUser)
{
    auto* db = connection("selectUsuario");
    if (!db)
        return std::nullopt;
    try {
        SQLite::Statement query(*db,
            "select idUser,nombre,sexo,patologia,observaciones,fechaNacimiento from User WHERE idUser = ?");
        query.bind(1, idUser);
        if (!query.executeStep())
            return std::nullopt;
        return Usuario(query.getColumn(0).getInt(), textOf(query.getColumn(1)), query.getColumn(2).getInt(),
            Platform::NameText::clean(textOf(query.getColumn(3))),
            Platform::NameText::cleanLines(textOf(query.getColumn(4))), textOf(query.getColumn(5)));
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("AccessBBDD selectUsuario: ") + e.what());
        return std::nullopt;
    }
}

void AccessBBDD::indexPut(int idUser, std::string const& nombre, bool onlyIfListed)
{
    if (!m_db)
        return;
    auto entry = PatientIndexStore::entryFor(idUser, nombre);
    PatientIndexStore::store(*m_db, entry, [this](std::exception const& e) { noteFailure("indexPut", e); });
    if (m_indexLoaded && (!onlyIfListed || m_index.positionOf(idUser))) {
        m_index.put(std::move(entry));
        m_indexChanged = true;
    }
}

void AccessBBDD::indexRemove(int idUser)
{
    if (!m_db)
        return;
    PatientIndexStore::forget(
        *m_db, idUser, [this](std::exception const& e) { noteFailure("indexRemove", e); });
    if (m_indexLoaded && m_index.positionOf(idUser)) {
        m_index.remove(idUser);
        m_indexChanged = true;
    }
}
