#pragma once

#include "core/PatientIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SQLite {
class Database;
}

// The copy of the whole patient list, in its order, that the database file keeps in a
// table of its own (PatientListCopy): one row holding the packed list, the rules of the
// keys that ordered it and a fingerprint of the patients it was made from. A start takes it
// while the patient table still gives that fingerprint. Every function throws SQLite's
// exceptions; the caller logs them.
class PatientListCopy {
public:
    // A fingerprint of a set of active patients, their ids and names, that does not depend
    // on the order they are read in. Two sums of 64-bit hashes and the count, so that no
    // change a person or a program makes goes unseen by chance.
    class Fingerprint {
    public:
        void add(int idUser, std::string_view nombre);
        // Takes back a patient added before.
        void remove(int idUser, std::string_view nombre);
        size_t count() const { return static_cast<size_t>(m_count); }
        std::string bytes() const;

    private:
        uint64_t m_count { 0 };
        uint64_t m_first { 0 };
        uint64_t m_second { 0 };
    };

    // The active patients as the patient table holds them now.
    static Fingerprint ofTable(SQLite::Database& db);
    static Fingerprint of(PatientIndex const& index);

    // True when the file holds a copy made under the current rules.
    static bool usable(SQLite::Database& db);

    struct Stored {
        PatientIndex list;
        // The fingerprint of the patients it was made from.
        std::string fingerprint;
    };
    // The copy as a list, read within one read transaction, when it was made under the
    // current rules, its pieces fit together and its ids and names give the fingerprint
    // stored with it; none otherwise.
    static std::optional<Stored> read(SQLite::Database& db);
    // Stores the list as it is, replacing the last copy, in one transaction.
    static void write(SQLite::Database& db, PatientIndex const& index);
};
