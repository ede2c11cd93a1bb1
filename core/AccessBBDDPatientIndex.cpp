// The patient list's side of AccessBBDD: the index of names it is drawn from, kept in
// step with every patient write, and the one-patient read of the rows it shows.
#include "core/AccessBBDD.h"
#include "core/PatientIndexStore.h"
#include "platform/services/Log.h"
#include "platform/services/NameText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <memory>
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
    // While the worker makes it, the file is not asked: the worker's writes may hold it
    // locked for longer than a frame.
    if (!m_db || !askTheFile || m_indexBuilding)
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
        // Another program changed the file: the list is read again on the worker, from its
        // copy or from the table (which may store keys and a new copy), while it shows what
        // it had.
        if (m_runner) {
            buildIndexInBackground(version, true);
            return m_index;
        }
    }
    m_indexBusy = false;
    auto note = [this](std::exception const& e) {
        noteFailure("patientIndex", e);
        auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
        if (sqlite && (sqlite->getErrorCode() == SQLITE_BUSY || sqlite->getErrorCode() == SQLITE_LOCKED))
            m_indexBusy = true;
    };
    // A large list is read on the worker whole, its copy too: the pass over the patients
    // that tells whether the copy still holds takes longer than a frame. The largest id
    // stands in for their number, which would take that pass.
    if (m_runner) {
        try {
            auto largest = m_db->execAndGet("select ifnull(max(idUser), 0) from User").getInt64();
            if (largest >= static_cast<int64_t>(m_backgroundFrom)) {
                buildIndexInBackground(version, PatientListCopy::usable(*m_db));
                return m_index;
            }
        } catch (std::exception const& e) {
            note(e);
            applyFoundDamage();
            return m_index;
        }
    }
    // The stored copy is only read, so it is taken before the integrity check has run.
    auto copied = PatientIndexStore::loadCopy(*m_db, m_index, note);
    // Making it from the table may store keys and a new copy: never in a frame.
    if (copied == PatientIndexStore::CopyLoad::Missing && m_runner) {
        buildIndexInBackground(version, false);
        return m_index;
    }
    // Making it from the table may store the keys of patients that have none.
    if (copied == PatientIndexStore::CopyLoad::Missing && m_integrityPending && !checkIntegrityNow())
        return m_index;
    if (copied == PatientIndexStore::CopyLoad::Loaded
        || (copied == PatientIndexStore::CopyLoad::Missing
            && PatientIndexStore::loadFromTable(*m_db, m_index, note))) {
        m_indexLoaded = true;
        m_indexChanged = false;
        m_indexDataVersion = version;
        m_indexPrint.reset();
    }
    // A damaged file shows no patient; the list says why instead.
    applyFoundDamage();
    return m_index;
}

void AccessBBDD::buildIndexInBackground(int64_t dataVersion, bool copyFirst)
{
    struct Made {
        PatientIndex index;
        PatientListCopy::Fingerprint print;
        bool loaded { false };
        // The integrity check that had to come first, when it had not run yet.
        std::string finding;
        std::string damage;
        bool busy { false };
    };
    auto made = std::make_shared<Made>();
    bool const checkFirst = m_integrityPending;
    m_indexBuilding = true;
    m_indexBuildFromCopy = copyFirst;
    m_writesWhileBuilding.clear();
    auto build = m_indexBuild;
    m_runner(
        [made, checkFirst, copyFirst, path = m_path, busyTimeoutMs = m_busyTimeoutMs] {
            // Nothing is written into the file before its check has passed.
            if (checkFirst) {
                made->finding = checkIntegrity(path, busyTimeoutMs);
                if (made->finding != "ok") {
                    made->busy = made->finding.empty();
                    return;
                }
            }
            auto note = [&made](std::exception const& e) {
                auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
                int code = sqlite ? sqlite->getErrorCode() : SQLITE_OK;
                if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
                    made->damage = std::string("patientIndex: ") + e.what();
                if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                    made->busy = true;
            };
            try {
                SQLite::Database own(path, SQLite::OPEN_READWRITE, busyTimeoutMs);
                made->loaded = copyFirst ? PatientIndexStore::load(own, made->index, note)
                                         : PatientIndexStore::loadFromTable(own, made->index, note);
                if (made->loaded)
                    made->print = PatientListCopy::of(made->index);
            } catch (std::exception const& e) {
                Platform::Log::line(std::string("AccessBBDD patientIndex: ") + e.what());
                note(e);
            }
        },
        [this, made, build, dataVersion] {
            if (build != m_indexBuild)
                return;
            m_indexBuilding = false;
            if (!made->finding.empty())
                integrityChecked(made->finding);
            if (!made->damage.empty() && m_damageFound.empty())
                m_damageFound = made->damage;
            m_indexBusy = made->busy;
            if (m_db && made->loaded) {
                for (auto& write : m_writesWhileBuilding) {
                    if (write.removed)
                        made->index.remove(write.idUser);
                    else if (!write.onlyIfListed || made->index.positionOf(write.idUser))
                        made->index.put(PatientIndexStore::entryFor(write.idUser, write.nombre));
                }
                m_index.replaceWith(std::move(made->index));
                m_indexPrint.reset();
                if (m_writesWhileBuilding.empty())
                    m_indexPrint = made->print;
                m_indexLoaded = true;
                m_indexChanged = !m_writesWhileBuilding.empty();
                m_indexDataVersion = dataVersion;
                // The worker's own writes (the keys, the copy) moved the counter too.
                takeFileVersion();
            }
            m_writesWhileBuilding.clear();
            applyFoundDamage();
        });
}

AccessBBDD::OpenState AccessBBDD::patientIndexState() const
{
    if (!m_db || m_indexLoaded || m_indexBuilding)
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
    listPut(std::move(entry), onlyIfListed);
}

void AccessBBDD::listPut(PatientIndex::Entry entry, bool onlyIfListed)
{
    int const idUser = entry.idUser;
    if (m_indexBuilding)
        m_writesWhileBuilding.push_back({ idUser, entry.nombre, false, onlyIfListed });
    auto listed = m_index.positionOf(idUser);
    if (m_indexLoaded && (!onlyIfListed || listed)) {
        if (m_indexPrint && listed)
            m_indexPrint->remove(idUser, m_index.nameAt(*listed));
        if (m_indexPrint)
            m_indexPrint->add(idUser, entry.nombre);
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
    if (m_indexBuilding)
        m_writesWhileBuilding.push_back({ idUser, {}, true, false });
    if (auto listed = m_index.positionOf(idUser); m_indexLoaded && listed) {
        if (m_indexPrint)
            m_indexPrint->remove(idUser, m_index.nameAt(*listed));
        m_index.remove(idUser);
        m_indexChanged = true;
    }
}
