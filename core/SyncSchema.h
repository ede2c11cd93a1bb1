#pragma once

#include <string>

namespace SQLite {
class Database;
}

// The side tables that let a tablet share its rows with the clinic's server, beside the
// four tables and never changing their columns: a global id, the tablet that made it and
// a revision for every patient, session and run; the ids of rows deleted here; what was
// last pulled; and the notices of patients renamed for a name another tablet had taken.
// Triggers keep them in step with every write of the program, so a row gets its global
// id when it is made and goes back to "not on the server" when it is edited.
class SyncSchema {
public:
    // Creates what is missing, gives every row that has none a global id, and names the
    // tablet. Failures are thrown as SQLite exceptions.
    static void ensure(SQLite::Database& db, std::string const& tabletName);
    // While set on a connection's transaction, the triggers leave that transaction's writes
    // alone: rows pulled from the server are not pushed back as edits or deletions.
    static void setApplying(SQLite::Database& db, bool applying);
    // A new random global id in the form the server keeps (a version 4 UUID).
    static std::string newGuid(SQLite::Database& db);
};
