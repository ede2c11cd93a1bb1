#pragma once

#include "core/PatientIndex.h"

#include <exception>
#include <functional>
#include <string>

namespace SQLite {
class Database;
}

// Keeps the collation keys and search forms of the patients' names in the database file,
// in a table of their own beside the four of the schema, so that a list start reads them
// instead of making a hundred thousand of them again. The table is only a cache: rows
// that are missing, belong to an older name or to other rules are made anew when the
// list is read, so a file written without it, or by a program that does not know it,
// lists exactly as before. Beside the keys it keeps a copy of the whole list, in its order,
// which a start takes as it is when the patients have not changed since it was stored.
class PatientIndexStore {
public:
    // Every failure is logged and handed to it too, so that the caller can tell a
    // damaged file from a passing one.
    using FailureNote = std::function<void(std::exception const&)>;

    // Fills the index with the active patients; false when the patients cannot be read
    // (index untouched) or the file shows damage (index emptied; nothing is written
    // into it). Keys that had to be made are stored for the next time, when the file
    // can be written.
    // The two ways of it, in the order it takes them: the copy of the list kept in the
    // file, taken when the patients are those it was made from (nothing is written), and
    // the list made from the patient table and the stored keys, which may store keys and
    // a new copy. loadCopy leaves the index untouched when the copy is Missing (none, or
    // not for these patients) and when it Failed for a reason other than damage.
    static bool load(SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure = {});
    enum class CopyLoad { Loaded, Missing, Failed };
    // activePatients, when given, receives how many active patients the table holds (for a
    // file without a copy, its largest patient id, which is not less).
    static CopyLoad loadCopy(SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure = {},
        size_t* activePatients = nullptr);
    static bool loadFromTable(SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure = {});

    // Stores the list as it is for the next start, which takes it as long as the patient
    // table still holds exactly the patients it lists, under the same names. Only logs a
    // failure.
    static void keepCopy(
        SQLite::Database& db, PatientIndex const& index, FailureNote const& noteFailure = {});

    static PatientIndex::Entry entryFor(int idUser, std::string nombre);
    // How long the copy's own connection waits for another program's lock before the list
    // is made from the patient table instead.
    static constexpr int copyBusyTimeoutMs = 3000;
    // Both only log a failure: the next load repairs what they could not write.
    static void store(
        SQLite::Database& db, PatientIndex::Entry const& entry, FailureNote const& noteFailure = {});
    static void forget(SQLite::Database& db, int idUser, FailureNote const& noteFailure = {});

    // Indexes on the columns that the session and result reads look rows up by, so that
    // they cost what one patient's rows cost, not what the whole file holds.
    static void addLookupIndexes(SQLite::Database& db);
};
