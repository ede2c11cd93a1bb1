// Opening the database file under faults: a lock held by another program, a file that
// cannot be read, a file that fails its integrity check (at opening or later), a schema
// with a table or a column missing, and sessions that a crash kept from being marked
// finished; and telling the callers why a write failed.
#include "core/AccessBBDD.h"
#include "core/EsquemaBBDD.h"
#include "core/PatientIndexStore.h"
#include "core/TouchLogStore.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <utility>

namespace {

using Platform::Log;

// The companion files SQLite may keep beside the database.
constexpr char const* companions[] = { "-journal", "-wal", "-shm" };

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// "ok" when the file is sound; otherwise the first problem SQLite reports.
std::string integrityProblem(SQLite::Database& db)
{
    SQLite::Statement check(db, "PRAGMA quick_check");
    std::string first;
    int rows = 0;
    while (check.executeStep()) {
        if (rows++ == 0)
            first = check.getColumn(0).getString();
    }
    if (rows == 1 && first == "ok")
        return "ok";
    return first.empty() ? std::string("the integrity check gave no answer") : first;
}

bool readWhole(std::string const& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return !in.bad();
}

} // namespace

void AccessBBDD::open()
{
    m_db.reset();
    m_state = OpenState::Unreadable;
    m_damagedCopy.clear();
    m_damageFound.clear();
    std::error_code ec;
    bool const exists = std::filesystem::exists(m_path, ec);
    std::string problem = "ok";
    int version = -1;
    bool complete = false;
    try {
        if (exists) {
            // Without OPEN_CREATE, and checked before anything is written: a file that is
            // not a sound database must come out of this exactly as it went in.
            m_db = std::make_unique<SQLite::Database>(m_path, SQLite::OPEN_READWRITE, m_busyTimeoutMs);
        } else {
            m_db = std::make_unique<SQLite::Database>(
                m_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, m_busyTimeoutMs);
            EsquemaBBDD::create(*m_db);
        }
        // One read transaction from the integrity check to the schema read: no other
        // program writes in between, and a lock it holds is met at the first read and
        // told as a busy file, never taken for an older schema.
        m_db->exec("BEGIN");
        if (exists && m_check == Check::AtOpen)
            problem = integrityProblem(*m_db);
        if (problem == "ok") {
            version = EsquemaBBDD::readVersion(*m_db);
            complete = version == dbVersion && EsquemaBBDD::isComplete(*m_db);
        }
        m_db->exec("COMMIT");
        m_integrityPending = exists && m_check == Check::Deferred;
    } catch (SQLite::Exception const& e) {
        int code = e.getErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            m_db.reset();
            m_state = OpenState::Busy;
            Log::line("AccessBBDD: " + m_path
                + " is in use by another program; nothing is read or stored until "
                + "it is opened again: " + e.what());
            return;
        }
        if (exists && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
            markDamaged(e.what());
            return;
        }
        m_db.reset();
        Log::line("AccessBBDD: cannot open " + m_path + ": " + e.what());
        return;
    } catch (std::exception const& e) {
        m_db.reset();
        Log::line("AccessBBDD: cannot open " + m_path + ": " + e.what());
        return;
    }
    if (problem != "ok") {
        markDamaged(problem);
        return;
    }

    // A database of the current version opens without a word. One that needs bringing up
    // to date is written into, so it is checked first; so is a file whose schema cannot
    // be read, which is how damage shows here.
    if (!complete && m_integrityPending && !checkIntegrityNow()) {
        if (m_db) {
            m_db.reset();
            m_integrityPending = false;
            m_state = OpenState::Busy;
        }
        return;
    }
    if (version != dbVersion) {
        Log::line("AccessBBDD: the database has no settings row or another schema version; it is brought to "
                  "version "
            + std::to_string(dbVersion) + ", keeping every patient and result");
        EsquemaBBDD::upgrade(*m_db);
    } else if (!complete) {
        // The settings row may claim the current version over a file that lost a table.
        Log::line("AccessBBDD: the database lacks a table or a column; it is brought to version "
            + std::to_string(dbVersion) + ", keeping every patient and result");
        EsquemaBBDD::upgrade(*m_db);
    }
    m_state = OpenState::Open;
    if (!m_integrityPending)
        finishOpening();
}

void AccessBBDD::finishOpening()
{
    finishInterruptedSessions();
    PatientIndexStore::addLookupIndexes(*m_db);
    try {
        TouchLogStore::addTables(*m_db);
    } catch (std::exception const& e) {
        // The runs are still stored without their touch logs.
        Log::line(std::string("AccessBBDD: cannot add the touch log tables: ") + e.what());
    }
}

std::string AccessBBDD::checkIntegrity(std::string const& path, int busyTimeoutMs)
{
    try {
        SQLite::Database db(path, SQLite::OPEN_READONLY, busyTimeoutMs);
        return integrityProblem(db);
    } catch (SQLite::Exception const& e) {
        int code = e.getErrorCode();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return e.what();
        return {};
    } catch (std::exception const&) {
        return {};
    }
}

void AccessBBDD::integrityChecked(std::string const& finding)
{
    if (!m_integrityPending || !m_db || finding.empty())
        return;
    m_integrityPending = false;
    if (finding != "ok") {
        markDamaged(finding);
        return;
    }
    finishOpening();
}

bool AccessBBDD::checkIntegrityNow()
{
    std::string problem;
    try {
        problem = integrityProblem(*m_db);
    } catch (SQLite::Exception const& e) {
        int code = e.getErrorCode();
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) {
            Log::line(std::string("AccessBBDD: the integrity check of ") + m_path
                + " cannot run now; nothing is written until it has passed: " + e.what());
            return false;
        }
        problem = e.what();
    }
    m_integrityPending = false;
    if (problem != "ok") {
        markDamaged(problem);
        return false;
    }
    finishOpening();
    return true;
}

SQLite::Database* AccessBBDD::writeConnection(char const* operation)
{
    auto* db = connection(operation);
    if (!db || !m_integrityPending || checkIntegrityNow())
        return m_db.get();
    if (m_db)
        Log::line(std::string("AccessBBDD ") + operation
            + ": the file's integrity check has not passed; nothing is written");
    return nullptr;
}

void AccessBBDD::markDamaged(std::string const& reason)
{
    // Closed at once, so that nothing, not even a rollback or the copy of the list, is
    // written into the file, and its patients are no longer listed.
    m_indexChanged = false;
    close();
    m_state = OpenState::Damaged;
    auto now = Platform::Clock::now();
    std::string stamp = std::to_string(now.year) + twoDigits(now.month) + twoDigits(now.day) + "-"
        + twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
    auto folder = std::filesystem::path(m_path).parent_path();
    std::string copy;
    std::error_code ec;
    for (int n = 1;; ++n) {
        copy
            = (folder / ("dudodacionManos-damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".db"))
                  .string();
        if (!std::filesystem::exists(copy, ec))
            break;
    }
    std::string bytes;
    if (readWhole(m_path, bytes) && Platform::AtomicFile::write(copy, bytes)) {
        m_damagedCopy = copy;
        for (auto const* suffix : companions) {
            std::string companion;
            if (std::filesystem::exists(m_path + suffix, ec) && readWhole(m_path + suffix, companion))
                Platform::AtomicFile::write(copy + suffix, companion);
        }
        Log::line("AccessBBDD: " + m_path + " is damaged (" + reason
            + "); it is left as it is, nothing is stored in it, and a copy was put at " + copy);
    } else {
        Log::line("AccessBBDD: " + m_path + " is damaged (" + reason
            + "); it is left as it is and nothing is stored in it; no copy of it could be made");
    }
}

bool AccessBBDD::reopen()
{
    if (m_state == OpenState::Damaged)
        return false;
    close();
    open();
    return isOpen();
}

bool AccessBBDD::startFresh()
{
    if (m_state != OpenState::Damaged || m_damagedCopy.empty())
        return false;
    std::error_code ec;
    // The copy must hold every byte of the file before the file may go.
    auto original = std::filesystem::file_size(m_path, ec);
    if (ec || std::filesystem::file_size(m_damagedCopy, ec) != original || ec) {
        Log::line("AccessBBDD: the copy " + m_damagedCopy + " does not match " + m_path
            + "; the damaged file is kept");
        return false;
    }
    close();
    for (auto const* suffix : companions)
        std::filesystem::remove(m_path + suffix, ec);
    if (!std::filesystem::remove(m_path, ec) || ec) {
        Log::line("AccessBBDD: the damaged " + m_path + " cannot be removed: " + ec.message());
        return false;
    }
    auto copy = m_damagedCopy;
    open();
    Log::line("AccessBBDD: a new database was started at " + m_path + "; the damaged one stays at " + copy);
    return isOpen();
}

void AccessBBDD::finishInterruptedSessions()
{
    try {
        int marked = m_db->exec("update Sesion set finalizado = 1 where ifnull(finalizado, '0') <> '1' "
                                "and idSesion in (select idSesion from Ejercicio)");
        if (marked > 0)
            Log::line("AccessBBDD: " + std::to_string(marked)
                + " earlier session(s) with stored runs are now marked finished");
    } catch (std::exception const& e) {
        Log::line(std::string("AccessBBDD: earlier sessions cannot be marked finished: ") + e.what());
    }
}

void AccessBBDD::noteFailure(char const* operation, std::exception const& e)
{
    Log::line(std::string("AccessBBDD ") + operation + ": " + e.what());
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    // Damage that the check at opening could not see yet (another program wrote into
    // the file since): from the next operation on, the file is treated as damaged.
    if (sqlite && (sqlite->getErrorCode() == SQLITE_CORRUPT || sqlite->getErrorCode() == SQLITE_NOTADB)
        && m_damageFound.empty())
        m_damageFound = std::string(operation) + ": " + e.what();
}

void AccessBBDD::applyFoundDamage()
{
    // Only between operations, when no statement holds the connection.
    if (m_damageFound.empty() || !m_db)
        return;
    markDamaged(std::exchange(m_damageFound, {}));
}

void AccessBBDD::noteWriteFailure(char const* operation, std::exception const& e)
{
    noteFailure(operation, e);
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    // The name is the only unique column a patient write sets.
    bool duplicate = sqlite && sqlite->getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE;
    m_lastWriteFailure = duplicate ? WriteFailure::DuplicateName : WriteFailure::Storage;
}
