#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}
namespace Platform {
class ServerConnection;
}

// One sync of a tablet with the clinic's server: what this tablet has that the server
// lacks is pushed, in one server transaction, then what other tablets pushed is pulled,
// in one local transaction. Every row is keyed by its global id, so a sync cut short at
// any point (a crash, a kill, a lost connection) is simply run again: nothing is doubled.
// It runs on any thread, with connections of its own; it touches nothing of the engine.
class ClinicSync {
public:
    enum class Outcome {
        Done,
        NotConfigured,
        Unreachable,
        Password,
        Certificate,
        Passfile,
        NewerSchema,
        Dropped,
        DiskFull,
        LocalDatabase,
        Failed,
    };
    struct Options {
        std::string dataFolder;
        // A libpq connection string without a password (the setting clinicServer).
        std::string connectionString;
        std::string tabletName;
        // For tests: the local file may grow by at most this many pages (0: no limit), as
        // a full disk would stop it.
        int maxLocalPages { 0 };
    };
    struct Counts {
        int patients { 0 };
        int sessions { 0 };
        int runs { 0 };
        int captures { 0 };
        int deletions { 0 };
    };
    struct Result {
        Outcome outcome { Outcome::Failed };
        // One line for the log and the command line; never holds a password.
        std::string message;
        Counts pushed;
        Counts pulled;
        int renamed { 0 };
    };

    static Result run(Options const& options);

    // The connection string the tablet uses: the setting, with the data folder's passfile
    // when there is one. Nothing, with the reason, when the passfile may be read by others.
    static std::optional<std::string> connectionString(
        std::string const& setting, std::string const& dataFolder, std::string& whyNot);
    // The tablet's name: the setting, or the host's name without it.
    static std::string defaultTabletName();

    // What the patient list says of the last sync, read from the local database.
    struct Status {
        bool everSynced { false };
        int64_t lastSuccessMs { 0 };
        std::string lastFailure;
        Outcome lastOutcome { Outcome::Done };
        int sessionsWaiting { 0 };
        // Notices of patients renamed for a name another tablet had given first.
        std::vector<std::pair<std::string, std::string>> renames;
    };
    static Status readStatus(SQLite::Database& db);
    static Status readStatus(std::string const& dataFolder);
    static void markRenamesSeen(SQLite::Database& db);
    static void markRenamesSeen(std::string const& dataFolder);

    // For tests that stop a sync at a given point: called at each named step.
    static void setStepObserver(std::function<void(char const* step)> observer);

    static char const* outcomeName(Outcome outcome);

private:
    struct Session;
    static Result push(Session& session);
    static Result pull(Session& session);
    static void step(char const* name);
    // A row that another tablet deleted, deleted here with the rows that hang on it.
    static void deleteRun(SQLite::Database& db, int64_t rowid);
    static void deleteSession(SQLite::Database& db, int64_t idSesion);
    static void deletePatient(SQLite::Database& db, int64_t idUser);
};
