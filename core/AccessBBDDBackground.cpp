// Writes that AccessBBDD sends to the worker thread, on a connection of its own, so that
// no frame waits for the disk: the helper every such write goes through, and the patient
// form's save.
#include "core/AccessBBDD.h"
#include "core/PatientIndexStore.h"
#include "core/PatientListCopy.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <memory>
#include <sqlite3.h>

struct AccessBBDD::Worker {
    // Opened by the first job and kept, so that what is read on it (the names) is read once.
    std::unique_ptr<SQLite::Database> db;
    CleanNames names;

    SQLite::Database& connection(std::string const& path, int busyTimeoutMs)
    {
        if (!db)
            db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE, busyTimeoutMs);
        return *db;
    }
};

bool AccessBBDD::writeInBackground(
    char const* operation, OwnConnectionWrite write, std::function<void(bool)> done)
{
    MV_ASSERT(write, "AccessBBDD::writeInBackground: pass the write to make");
    if (!connection(operation))
        return false;
    struct Outcome {
        bool committed { false };
        // The deferred check's finding, when it ran first.
        std::string finding;
        std::string damage;
    };
    auto outcome = std::make_shared<Outcome>();
    if (!m_worker)
        m_worker = std::make_shared<Worker>();
    auto work = [outcome, checkFirst = m_integrityPending, path = m_path, busyTimeoutMs = m_busyTimeoutMs,
                    op = std::string(operation), write = std::move(write), worker = m_worker] {
        // Nothing is written into the file before its check has passed.
        if (checkFirst) {
            outcome->finding = checkIntegrity(path, busyTimeoutMs);
            if (outcome->finding != "ok") {
                Platform::Log::line(
                    "AccessBBDD " + op + ": the file's integrity check has not passed; nothing is written");
                return;
            }
        }
        try {
            auto& own = worker->connection(path, busyTimeoutMs);
            // The write lock is taken first, so that another connection's write (the
            // clinic sync's, another program's) is waited for up to the busy timeout, as this
            // thread's writes wait for it; a write that read first would fail at once.
            SQLite::Transaction transaction(own, SQLite::TransactionBehavior::IMMEDIATE);
            write(own);
            transaction.commit();
            outcome->committed = true;
        } catch (std::exception const& e) {
            Platform::Log::line("AccessBBDD " + op + ": " + e.what());
            outcome->damage = damageShownBy(op, e);
        }
    };
    auto finish = [this, outcome, done = std::move(done)] {
        --m_backgroundWrites;
        if (!outcome->finding.empty())
            integrityChecked(outcome->finding);
        // Handled as damage met on this connection: the file is closed as damaged, copied
        // aside, before anything else reads it.
        damageMetElsewhere(outcome->damage);
        if (done)
            done(outcome->committed);
    };
    ++m_backgroundWrites;
    if (m_runner) {
        m_runner(std::move(work), std::move(finish));
    } else {
        work();
        finish();
    }
    return true;
}

AccessBBDD::PatientWritten AccessBBDD::writePatient(
    SQLite::Database& db, CleanNames& names, PatientFields const& p, int idUser)
{
    PatientWritten written;
    char const* operation = idUser < 0 ? "createUser" : "UpdateUser";
    int other = names.sameNameAs(db, p.nombre, idUser);
    if (other) {
        Platform::Log::line(std::string("AccessBBDD ") + operation + ": patient " + std::to_string(other)
            + " already has a name that reads as \"" + p.nombre + "\"");
        written.failure = WriteFailure::DuplicateName;
        written.duplicateIsDeleted = isRecentlyDeleted(db, other);
        return written;
    }
    if (idUser < 0) {
        SQLite::Statement insert(db,
            "insert into User (nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, "
            "actualizado) values (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, p.nombre);
        insert.bind(2, p.fechaNacimiento);
        insert.bind(3, p.sexo);
        insert.bind(4, p.patologia);
        insert.bind(5, p.observaciones);
        insert.bind(6, p.fecha);
        insert.bind(7, p.activo);
        insert.bind(8, p.actualizado);
        insert.exec();
        SQLite::Statement query(db, "select idUser from User where nombre = ?");
        query.bind(1, p.nombre);
        int id = 0;
        while (query.executeStep())
            id = query.getColumn(0).getInt();
        written.idUser = id > 0 ? id : -1;
    } else {
        SQLite::Statement update(db,
            "update User set nombre = ?, fechaNacimiento = ?, sexo = ?, patologia = ?, observaciones = ?, "
            "fecha = ? where idUser = ?");
        update.bind(1, p.nombre);
        update.bind(2, p.fechaNacimiento);
        update.bind(3, p.sexo);
        update.bind(4, p.patologia);
        update.bind(5, p.observaciones);
        update.bind(6, p.fecha);
        update.bind(7, idUser);
        int changed = update.exec();
        if (changed == 0) {
            // Nothing was stored: reporting success would lose what the clinician typed.
            Platform::Log::line("AccessBBDD UpdateUser: there is no patient " + std::to_string(idUser)
                + " to update; another program may have deleted it");
            written.failure = WriteFailure::PatientGone;
            return written;
        }
        written.idUser = idUser;
    }
    return written;
}

AccessBBDD::PatientWritten AccessBBDD::writePatientHere(PatientFields const& fields, int idUser)
{
    // The check and the row under one write lock: another program cannot slip a look-alike
    // name in between. Checked before taking the lock too, so that a duplicate is told as
    // such even where nothing can be written.
    if (m_cleanNames.sameNameAs(*m_db, fields.nombre, idUser))
        return writePatient(*m_db, m_cleanNames, fields, idUser);
    SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
    auto written = writePatient(*m_db, m_cleanNames, fields, idUser);
    transaction.commit();
    if (written.idUser > 0)
        m_cleanNames.put(written.idUser, fields.nombre);
    return written;
}

AccessBBDD::WriteFailure AccessBBDD::writeFailureOf(std::exception const& e)
{
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    // The name is the only unique column a patient write sets.
    bool duplicate = sqlite && sqlite->getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE;
    return duplicate ? WriteFailure::DuplicateName : WriteFailure::Storage;
}

void AccessBBDD::savePatientInBackground(
    Usuario const& paciente, std::string const& fecha, std::function<void(int)> done)
{
    MV_ASSERT(done, "AccessBBDD::savePatientInBackground: pass what follows the save");
    m_lastWriteFailure = WriteFailure::None;
    m_duplicateIsDeleted = false;
    int const idUser = paciente.idUser < 0 ? -1 : paciente.idUser;
    PatientFields fields { paciente.nombre, paciente.fechaNacimiento, paciente.sexo, paciente.patologia,
        paciente.observaciones, fecha, 1, idUser < 0 ? 0 : 1 };
    struct Saved {
        PatientWritten written;
        PatientIndex::Entry entry;
    };
    auto saved = std::make_shared<Saved>();
    // The list the patient joins, as the file was when it was last looked at, so that this
    // write is not taken for another program's.
    bool const listCurrent = m_db && m_indexLoaded && !m_indexBuilding && dataVersion() == m_indexDataVersion;
    if (!m_worker)
        m_worker = std::make_shared<Worker>();
    auto write = [saved, fields, idUser, worker = m_worker](SQLite::Database& db) {
        // Looked at again at the next save, whether this transaction commits or not.
        worker->names.recheck(idUser);
        try {
            saved->written = writePatient(db, worker->names, fields, idUser);
        } catch (std::exception const& e) {
            // A name made unique by the file itself is told as a name in use.
            saved->written.failure = writeFailureOf(e);
            throw;
        }
        if (saved->written.idUser < 0)
            return;
        worker->names.recheck(saved->written.idUser);
        // The keys the list orders the patient by, stored with it for the next start.
        saved->entry = PatientIndexStore::entryFor(saved->written.idUser, fields.nombre);
        PatientIndexStore::store(db, saved->entry);
    };
    auto answer = [this, saved, idUser, listCurrent, done = std::move(done)](bool committed) {
        bool const stored = committed && saved->written.idUser > 0;
        m_lastWriteFailure = stored                        ? WriteFailure::None
            : saved->written.failure == WriteFailure::None ? WriteFailure::Storage
                                                           : saved->written.failure;
        m_duplicateIsDeleted = saved->written.duplicateIsDeleted;
        if (stored)
            listWrittenPatient(std::move(saved->entry), idUser >= 0, listCurrent);
        done(stored ? saved->written.idUser : -1);
    };
    if (!writeInBackground(idUser < 0 ? "createUser" : "UpdateUser", std::move(write), answer))
        answer(false);
}

int64_t AccessBBDD::dataVersion()
{
    if (!m_db)
        return -1;
    int64_t version = -1;
    try {
        m_db->setBusyTimeout(0);
        version = m_db->execAndGet("PRAGMA data_version").getInt64();
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("AccessBBDD: ") + e.what());
    }
    try {
        m_db->setBusyTimeout(m_busyTimeoutMs);
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("AccessBBDD: ") + e.what());
    }
    return version;
}

void AccessBBDD::listWrittenPatient(PatientIndex::Entry entry, bool onlyIfListed, bool listCurrent)
{
    if (!m_db)
        return;
    m_cleanNames.put(entry.idUser, entry.nombre);
    listPut(std::move(entry), onlyIfListed);
    // The worker's commit moved this connection's counter, as another program's would. The
    // list takes the new count as its own when it was current before the write, and the
    // worker then compares the patient table with it: anything else that changed the
    // patients in the meantime makes the list be read again.
    if (listCurrent && m_indexLoaded && !m_indexBuilding)
        takeFileVersion();
}

void AccessBBDD::takeFileVersion()
{
    if (!m_runner)
        return;
    int64_t const version = dataVersion();
    if (version < 0)
        return;
    m_indexDataVersion = version;
    if (!m_indexPrint)
        m_indexPrint = PatientListCopy::of(m_index);
    auto expected = std::make_shared<std::string>(m_indexPrint->bytes());
    auto table = std::make_shared<std::string>();
    m_runner(
        [table, path = m_path, busyTimeoutMs = m_busyTimeoutMs] {
            try {
                SQLite::Database own(path, SQLite::OPEN_READONLY, busyTimeoutMs);
                *table = PatientListCopy::ofTable(own).bytes();
            } catch (std::exception const& e) {
                Platform::Log::line(
                    std::string("AccessBBDD: the patients cannot be compared with the list: ") + e.what());
            }
        },
        [this, table, expected, version] {
            if (m_indexDataVersion != version || *table == *expected)
                return;
            Platform::Log::line("AccessBBDD: the patients changed meanwhile; the list is read again");
            m_indexDataVersion = -1;
        });
}

void AccessBBDD::prepareSaveInBackground()
{
    if (!m_db || !m_runner)
        return;
    if (!m_worker)
        m_worker = std::make_shared<Worker>();
    // The names of a large clinic take seconds to read and treat: read while the form is
    // filled in, so that Save does not wait for them.
    m_runner(
        [worker = m_worker, path = m_path, busyTimeoutMs = m_busyTimeoutMs] {
            try {
                worker->names.sameNameAs(worker->connection(path, busyTimeoutMs), std::string(), -1);
            } catch (std::exception const& e) {
                Platform::Log::line(
                    std::string("AccessBBDD: the names cannot be read ahead of a save: ") + e.what());
            }
        },
        [] {});
}

void AccessBBDD::damageMetElsewhere(std::string const& damage)
{
    if (!damage.empty() && m_db && m_damageFound.empty())
        m_damageFound = damage;
    applyFoundDamage();
}

std::string AccessBBDD::damageShownBy(std::string const& operation, std::exception const& e)
{
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    int code = sqlite ? sqlite->getErrorCode() : SQLITE_OK;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? operation + ": " + e.what() : std::string();
}
