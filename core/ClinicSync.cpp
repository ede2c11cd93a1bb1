/*
 * Runs one sync between the tablet's SQLite database and the clinic's PostgreSQL server, and keeps
 * its outcome for later display. The run prepares the local file, connects, brings the server's
 * schema up to date, then pushes and, if that succeeded, pulls. Once the local database is ready,
 * each result is written to SyncState, from which readStatus rebuilds it without contacting the
 * server. Failures the code expects travel as an Outcome with a message rather than as exceptions.
 */
#include "core/ClinicSync.h"

#include "core/AccessBBDD.h"
#include "core/ClinicMigrations.h"
#include "core/ClinicSyncSession.h"
#include "core/SyncSchema.h"
#include "platform/services/Log.h"
#include "platform/services/ServerConnection.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One observer for the whole process, made on first use and shared by setStepObserver and step. No
// lock guards it, so it must be set while no sync is running.
std::function<void(char const*)>& stepObserver()
{
    static std::function<void(char const*)> observer;
    return observer;
}

// A value for a libpq key=value string: quoted, with quotes and backslashes escaped.
std::string quotedValue(std::string const& value)
{
    std::string quoted = "'";
    for (char c : value) {
        // In a folder named it's, the quote would end the value early; escaped, the value reads
        // 'it\'s' and libpq takes it whole.
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Encodes a path for use as a URI parameter. Slashes stay as they are, while characters such as &
// or a space, which would break the parameter, are written as hex.
std::string percentEncoded(std::string const& value)
{
    static char const hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else {
            out += '%';
            // High half first, then low: a space is 32, so 32 >> 4 is 2 and 32 & 15 is 0, giving
            // %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Kinds without a case of their own become Failed, so a new FailureKind still compiles but needs a
// case here to be told apart.
ClinicSync::Outcome outcomeOf(Platform::ServerConnection::FailureKind kind)
{
    using Kind = Platform::ServerConnection::FailureKind;
    switch (kind) {
    case Kind::Unreachable:
        return ClinicSync::Outcome::Unreachable;
    case Kind::Password:
        return ClinicSync::Outcome::Password;
    case Kind::Certificate:
        return ClinicSync::Outcome::Certificate;
    case Kind::Dropped:
        return ClinicSync::Outcome::Dropped;
    default:
        return ClinicSync::Outcome::Failed;
    }
}

// Wall-clock time, since the value is stored and read back by later runs of the program; a steady
// clock would mean nothing after a restart.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void writeState(SQLite::Database& db, char const* key, std::string const& value)
{
    SQLite::Statement put(db, "INSERT OR REPLACE INTO SyncState(key, value) VALUES (?, ?)");
    put.bind(1, key);
    put.bind(2, value);
    put.exec();
}

// A missing key and a NULL value both read as empty, which readStatus takes as never written.
std::string readState(SQLite::Database& db, char const* key)
{
    SQLite::Statement get(db, "SELECT value FROM SyncState WHERE key = ?");
    get.bind(1, key);
    return get.executeStep() && !get.getColumn(0).isNull() ? get.getColumn(0).getString() : std::string();
}

// Brings the server to the newest schema this program knows, in one transaction under
// the sync lock; a server whose schema is newer is left untouched.
ClinicSync::Result ensureServerSchema(Platform::ServerConnection& server)
{
    ClinicSync::Result result;
    auto const& migrations = clinicMigrations();
    int const known = static_cast<int>(migrations.size());
    // Copies the server's failure before rolling back, as the rollback is a further call on the
    // same connection. It fills the shared result and returns it, so each step can leave with one
    // line.
    auto failed = [&](char const* what) {
        result.outcome = outcomeOf(server.failure().kind);
        result.message = std::string("the clinic server refused ") + what + ": " + server.failure().message;
        server.rollback();
        return result;
    };
    if (!server.begin())
        return failed("a transaction");
    // The lock belongs to the transaction and is released by commit or rollback. Taken before the
    // version is read, it makes a second tablet wait and then see the first one's upgrade instead
    // of applying it twice.
    if (!server.exec("SELECT pg_advisory_xact_lock(5263001)"))
        return failed("the sync lock");
    if (!server.exec("CREATE TABLE IF NOT EXISTS marevo_schema (version integer NOT NULL)"))
        return failed("the schema table");
    // An empty table has no maximum, so a new server counts as version 0 and receives every
    // migration.
    auto version = server.exec("SELECT coalesce(max(version), 0) FROM marevo_schema");
    if (!version)
        return failed("reading the schema version");
    int stored = std::stoi(version->at(0).at(0).value_or("0"));
    if (stored > known) {
        server.rollback();
        result.outcome = ClinicSync::Outcome::NewerSchema;
        result.message = "the clinic server's schema (version " + std::to_string(stored)
            + ") is newer than this program knows (version " + std::to_string(known)
            + "); update Marevo on this tablet";
        return result;
    }
    // Entry v takes the schema from version v to v + 1. With stored 2 and known 5, entries 2, 3
    // and 4 run, bringing in versions 3, 4 and 5; with stored equal to known, none runs.
    for (int v = stored; v < known; ++v) {
        if (!server.exec(migrations[v]))
            return failed("a schema upgrade");
    }
    if (stored < known) {
        // Deleting first keeps the table at one row. Both statements share the migrations'
        // transaction, so the number cannot get ahead of the schema it describes.
        if (!server.exec("DELETE FROM marevo_schema")
            || !server.exec("INSERT INTO marevo_schema (version) VALUES ($1)", { std::to_string(known) }))
            return failed("the schema version");
    }
    // Needed even without an upgrade, as it ends the transaction and with it the lock.
    if (!server.commit())
        return failed("the schema upgrade");
    if (stored < known)
        Platform::Log::line("ClinicSync: the clinic server's schema is now version " + std::to_string(known));
    result.outcome = ClinicSync::Outcome::Done;
    return result;
}

// Judged by SQLite's message text, such as "database or disk is full" or "disk I/O error". A
// database that reaches the page limit set in run reports itself full too and is classed the same
// way.
bool isDiskFull(std::exception const& e)
{
    std::string what = e.what();
    return what.find("full") != std::string::npos || what.find("disk I/O") != std::string::npos;
}

} // namespace

void ClinicSync::setStepObserver(std::function<void(char const* step)> observer)
{
    stepObserver() = std::move(observer);
}

void ClinicSync::step(char const* name)
{
    if (stepObserver())
        stepObserver()(name);
}

// These texts are stored as lastOutcome and matched again by readStatus, so rewording one makes
// outcomes already stored under the old text unrecognizable.
char const* ClinicSync::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return "done";
    case Outcome::NotConfigured:
        return "not configured";
    case Outcome::Unreachable:
        return "server unreachable";
    case Outcome::Password:
        return "password refused";
    case Outcome::Certificate:
        return "certificate refused";
    case Outcome::Passfile:
        return "passfile refused";
    case Outcome::NewerSchema:
        return "newer schema";
    case Outcome::Dropped:
        return "connection dropped";
    case Outcome::DiskFull:
        return "disk full";
    case Outcome::LocalDatabase:
        return "local database";
    case Outcome::Failed:
        return "failed";
    }
    return "failed";
}

std::string ClinicSync::defaultTabletName()
{
    // One byte is held back and the array starts zeroed, so a host name cut short still ends in a
    // zero.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || !host[0])
        return "tablet";
    return host;
}

// Completes the setting with the passfile, when the data folder has one, and a timeout. Without a
// passfile the setting is used with the password it may hold. A passfile that cannot be used gives
// nullopt and a reason in whyNot, rather than a connection that would fail later for want of a
// password.
std::optional<std::string> ClinicSync::connectionString(
    std::string const& setting, std::string const& dataFolder, std::string& whyNot)
{
    std::string connection = setting;
    std::string passfile = dataFolder + "/clinic.pgpass";
    struct stat st { };
    if (::stat(passfile.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            whyNot = "clinic.pgpass in the data folder is not a file";
            return std::nullopt;
        }
        // Just the permission bits are compared: 0644 is refused. libpq itself ignores a passfile
        // open to group or others, so the check turns a puzzling password failure into a clear
        // message.
        if ((st.st_mode & 0777) != 0600) {
            whyNot = "clinic.pgpass in the data folder may be read by others: make it readable by its owner "
                     "only "
                     "(chmod 600)";
            return std::nullopt;
        }
        // libpq accepts a URI or key=value pairs, and each form needs its own separator and its
        // own escaping.
        bool uri = connection.rfind("postgres://", 0) == 0 || connection.rfind("postgresql://", 0) == 0;
        if (uri)
            connection += (connection.find('?') == std::string::npos ? "?" : "&") + std::string("passfile=")
                + percentEncoded(passfile);
        else
            connection += " passfile=" + quotedValue(passfile);
    }
    bool uri = connection.rfind("postgres://", 0) == 0 || connection.rfind("postgresql://", 0) == 0;
    if (connection.find("connect_timeout") == std::string::npos)
        connection += uri
            ? (connection.find('?') == std::string::npos ? "?connect_timeout=5" : "&connect_timeout=5")
            : " connect_timeout=5";
    return connection;
}

// Results returned before the local database is ready are not stored, as there is nowhere to put
// them; from the connection on, every return goes through remember.
ClinicSync::Result ClinicSync::run(Options const& options)
{
    Result result;
    if (options.connectionString.empty()) {
        result.outcome = Outcome::NotConfigured;
        result.message = "no clinic server is set (clinicServer in settings.ini)";
        return result;
    }
    std::string path = AccessBBDD::pathIn(options.dataFolder);
    std::unique_ptr<SQLite::Database> local;
    try {
        if (!std::filesystem::is_regular_file(path)) {
            // A fresh tablet: its database is made as the program makes it.
            AccessBBDD made(options.dataFolder);
            if (!made.isOpen())
                throw std::runtime_error("the database cannot be made in " + options.dataFolder);
        }
        // Opened without the create flag, so a file that is still missing raises an error here
        // instead of becoming an empty database.
        local = std::make_unique<SQLite::Database>(
            path, SQLite::OPEN_READWRITE, AccessBBDD::defaultBusyTimeoutMs);
        // Caps how far this sync may grow the file: 100 pages now and maxLocalPages 20 give a
        // limit of 120, after which writes fail as if the disk were full. Zero or less sets no
        // limit.
        if (options.maxLocalPages > 0) {
            int pages = local->execAndGet("PRAGMA page_count").getInt();
            local->exec("PRAGMA max_page_count = " + std::to_string(pages + options.maxLocalPages));
        }
        SyncSchema::ensure(*local, options.tabletName.empty() ? defaultTabletName() : options.tabletName);
    } catch (std::exception const& e) {
        result.outcome = isDiskFull(e) ? Outcome::DiskFull : Outcome::LocalDatabase;
        result.message = std::string("the tablet's database cannot be prepared for the sync: ") + e.what();
        return result;
    }
    // Stores the outcome and hands the same result back. lastSuccess is left alone on failure, so
    // the time of the last good sync survives, and success clears the old failure text. IS NOT 1
    // also counts sessions whose actualizado is NULL. If storing fails, that is logged and the
    // caller still gets the sync's real result.
    auto remember = [&](Result const& r) {
        try {
            if (r.outcome == Outcome::Done)
                writeState(*local, "lastSuccess", std::to_string(nowMs()));
            writeState(*local, "lastOutcome", outcomeName(r.outcome));
            writeState(*local, "lastFailure", r.outcome == Outcome::Done ? std::string() : r.message);
            // Counted here, off the main thread, so that the patient list only reads it.
            writeState(*local, "sessionsWaiting",
                std::to_string(
                    local->execAndGet("SELECT count(*) FROM Sesion WHERE actualizado IS NOT 1").getInt()));
        } catch (std::exception const& e) {
            Platform::Log::line(std::string("ClinicSync: the sync's outcome cannot be stored: ") + e.what());
        }
        return r;
    };

    step("connect");
    Platform::ServerConnection::Failure failure;
    auto server = Platform::ServerConnection::open(options.connectionString, failure);
    if (!server) {
        result.outcome = outcomeOf(failure.kind);
        switch (result.outcome) {
        case Outcome::Password:
            result.message = "the clinic server refused the password: " + failure.message;
            break;
        case Outcome::Certificate:
            result.message = "the clinic server's certificate does not verify: " + failure.message;
            break;
        default:
            result.message = "the clinic server is unreachable: " + failure.message;
            break;
        }
        return remember(result);
    }
    step("schema");
    Result schema = ensureServerSchema(*server);
    if (schema.outcome != Outcome::Done)
        return remember(schema);

    // The session refers to the local database, the server and the options without owning them;
    // all three outlive it in this function.
    Session session { *local, *server, options };
    // Pushing comes first, and a failed push ends the run before anything is pulled.
    Result pushed = push(session);
    if (pushed.outcome != Outcome::Done)
        return remember(pushed);
    Result pulled = pull(session);
    // Copied before the outcome is checked, so that a failed pull still reports what had already
    // been pushed and renamed.
    pulled.pushed = pushed.pushed;
    pulled.renamed = pushed.renamed;
    if (pulled.outcome == Outcome::Done) {
        pulled.message = "synced: pushed " + std::to_string(pushed.pushed.patients) + " patients, "
            + std::to_string(pushed.pushed.sessions) + " sessions, " + std::to_string(pushed.pushed.runs)
            + " runs; pulled " + std::to_string(pulled.pulled.patients) + " patients, "
            + std::to_string(pulled.pulled.sessions) + " sessions, " + std::to_string(pulled.pulled.runs)
            + " runs";
    }
    return remember(pulled);
}

// A database without SyncState has never been prepared for a sync and gives the default status. If
// a read throws, the fields filled so far are kept and the rest stay at their defaults.
ClinicSync::Status ClinicSync::readStatus(SQLite::Database& db)
{
    Status status;
    try {
        if (!db.tableExists("SyncState"))
            return status;
        auto last = readState(db, "lastSuccess");
        status.everSynced = !last.empty();
        status.lastSuccessMs = last.empty() ? 0 : std::stoll(last);
        status.lastFailure = readState(db, "lastFailure");
        auto outcome = readState(db, "lastOutcome");
        // Finds the outcome by comparing the stored text with each name, which needs Failed to
        // stay the last enumerator. A text that matches none leaves the default.
        for (int o = 0; o <= static_cast<int>(Outcome::Failed); ++o) {
            if (outcome == outcomeName(static_cast<Outcome>(o)))
                status.lastOutcome = static_cast<Outcome>(o);
        }
        auto waiting = readState(db, "sessionsWaiting");
        status.sessionsWaiting = waiting.empty() ? 0 : std::stoi(waiting);
        SQLite::Statement notices(
            db, "SELECT firstName, secondName FROM SyncNotice WHERE seen = 0 ORDER BY serverId");
        while (notices.executeStep())
            status.renames.emplace_back(notices.getColumn(0).getString(), notices.getColumn(1).getString());
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("ClinicSync: the sync's state cannot be read: ") + e.what());
    }
    return status;
}

// Opens the file read-only for callers without a connection. A file that cannot be opened, as on a
// tablet that has no database yet, is logged and gives a default status.
ClinicSync::Status ClinicSync::readStatus(std::string const& dataFolder)
{
    try {
        SQLite::Database db(
            AccessBBDD::pathIn(dataFolder), SQLite::OPEN_READONLY, AccessBBDD::defaultBusyTimeoutMs);
        return readStatus(db);
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("ClinicSync: the sync's state cannot be read: ") + e.what());
        return {};
    }
}

// The overload called here handles its own exceptions, so this catch is for a database that cannot
// be opened.
void ClinicSync::markRenamesSeen(std::string const& dataFolder)
{
    try {
        SQLite::Database db(
            AccessBBDD::pathIn(dataFolder), SQLite::OPEN_READWRITE, AccessBBDD::defaultBusyTimeoutMs);
        markRenamesSeen(db);
    } catch (std::exception const& e) {
        Platform::Log::line(
            std::string("ClinicSync: the rename notices cannot be marked as read: ") + e.what());
    }
}

void ClinicSync::markRenamesSeen(SQLite::Database& db)
{
    try {
        // Without the table there are no notices to mark, so that case passes silently instead of
        // being logged as a failure.
        if (db.tableExists("SyncNotice"))
            db.exec("UPDATE SyncNotice SET seen = 1 WHERE seen = 0");
    } catch (std::exception const& e) {
        Platform::Log::line(
            std::string("ClinicSync: the rename notices cannot be marked as read: ") + e.what());
    }
}
