#include "core/PatientIndexStore.h"

#include "core/PatientListCopy.h"
#include "platform/services/Log.h"
#include "platform/services/NameKeys.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

using FailureNote = PatientIndexStore::FailureNote;

void logFailure(char const* what, std::exception const& e, FailureNote const& noteFailure = {})
{
    Platform::Log::line(std::string("PatientIndexStore ") + what + ": " + e.what());
    if (noteFailure)
        noteFailure(e);
}

bool isDamage(std::exception const& e)
{
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    return sqlite && (sqlite->getErrorCode() == SQLITE_CORRUPT || sqlite->getErrorCode() == SQLITE_NOTADB);
}

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

// The column's bytes without a copy; valid until the statement steps on.
std::string_view viewOf(SQLite::Column const& column)
{
    auto const* data = static_cast<char const*>(column.getBlob());
    return data ? std::string_view(data, static_cast<size_t>(column.getBytes())) : std::string_view();
}

// A transaction of its own, or, inside the caller's, a part of it: the keys of a patient
// written on the worker are stored in the transaction that writes the patient.
class KeysWrite {
public:
    explicit KeysWrite(SQLite::Database& db)
        : m_db(db)
        , m_outermost(sqlite3_get_autocommit(db.getHandle()) != 0)
    {
        m_db.exec(m_outermost ? "BEGIN" : "SAVEPOINT patient_keys");
    }
    KeysWrite(KeysWrite const&) = delete;
    KeysWrite& operator=(KeysWrite const&) = delete;
    ~KeysWrite()
    {
        if (m_done)
            return;
        try {
            if (m_outermost) {
                m_db.exec("ROLLBACK");
            } else {
                m_db.exec("ROLLBACK TO patient_keys");
                m_db.exec("RELEASE patient_keys");
            }
        } catch (std::exception const& e) {
            Platform::Log::line(std::string("PatientIndexStore: cannot roll back the keys: ") + e.what());
        }
    }
    void commit()
    {
        m_db.exec(m_outermost ? "COMMIT" : "RELEASE patient_keys");
        m_done = true;
    }

private:
    SQLite::Database& m_db;
    bool m_outermost;
    bool m_done { false };
};

// Makes the table ready for the current rules: created when missing, emptied when its
// keys were made under other ones. False when the file cannot take it (read-only, for
// instance); the keys are then made in memory only. The table is kept in the order of
// its keys, so that reading it whole hands the patients over already sorted.
bool prepareTable(SQLite::Database& db, FailureNote const& noteFailure)
{
    try {
        // One transaction, so that a file seeing the table for the first time is written
        // (and flushed) once.
        KeysWrite transaction(db);
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameOrder(sortKey BLOB, nombre TEXT, idUser INTEGER, "
                "searchForm TEXT, PRIMARY KEY (sortKey, nombre, idUser)) WITHOUT ROWID");
        db.exec("CREATE INDEX IF NOT EXISTS PatientNameOrderByPatient ON PatientNameOrder(idUser)");
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameOrderVersion(version TEXT)");
        std::string stored;
        {
            SQLite::Statement query(db, "select version from PatientNameOrderVersion");
            while (query.executeStep())
                stored = textOf(query.getColumn(0));
        }
        auto current = Platform::NameKeys::version();
        if (stored != current) {
            db.exec("DELETE FROM PatientNameOrder");
            db.exec("DELETE FROM PatientNameOrderVersion");
            SQLite::Statement insert(db, "insert into PatientNameOrderVersion (version) values (?)");
            insert.bind(1, current);
            insert.exec();
        }
        transaction.commit();
        return true;
    } catch (std::exception const& e) {
        logFailure("cannot keep name keys in the file", e, noteFailure);
        return false;
    }
}

// Replaces the stored keys of the index's entries at these positions (in list order);
// the old rows of a renamed patient go.
void storeAll(SQLite::Database& db, PatientIndex const& index, std::vector<uint32_t> const& positions,
    std::vector<int> const& staleIds, FailureNote const& noteFailure)
{
    if (positions.empty() && staleIds.empty())
        return;
    try {
        KeysWrite transaction(db);
        SQLite::Statement remove(db, "DELETE FROM PatientNameOrder WHERE idUser = ?");
        for (int id : staleIds) {
            remove.reset();
            remove.bind(1, id);
            remove.exec();
        }
        // Rows written in the table's own order land at the end of its tree; for many of
        // them the patient index is dropped and made again after, instead of taking each
        // row in a random place (five times faster for a million).
        bool const many = positions.size() > 10000;
        if (many)
            db.exec("DROP INDEX IF EXISTS PatientNameOrderByPatient");
        SQLite::Statement insert(db,
            "insert or replace into PatientNameOrder (sortKey, nombre, idUser, searchForm) values (?, ?, ?, "
            "?)");
        for (auto position : positions) {
            auto key = index.sortKeyAt(position);
            auto name = index.nameAt(position);
            auto form = index.searchFormAt(position);
            insert.reset();
            insert.bindNoCopy(1, key.data(), static_cast<int>(key.size()));
            insert.bind(2, std::string(name));
            insert.bind(3, index.idAt(position));
            insert.bind(4, std::string(form));
            insert.exec();
        }
        if (many)
            db.exec("CREATE INDEX IF NOT EXISTS PatientNameOrderByPatient ON PatientNameOrder(idUser)");
        transaction.commit();
    } catch (std::exception const& e) {
        logFailure("store", e, noteFailure);
    }
}

// The active patients as read from the patient table, in id order, names packed.
struct Patients {
    std::vector<int> ids;
    std::string names;
    std::vector<uint32_t> ends;
    // Position of each id between the smallest and the largest, when ids are dense enough
    // for a table; a binary search otherwise.
    int firstId { 0 };
    std::vector<int32_t> slots;

    std::string_view name(size_t i) const
    {
        uint32_t begin = i ? ends[i - 1] : 0;
        return std::string_view(names).substr(begin, ends[i] - begin);
    }

    void index()
    {
        if (ids.empty())
            return;
        firstId = ids.front();
        auto range = static_cast<size_t>(ids.back()) - static_cast<size_t>(firstId) + 1;
        if (range > 4 * ids.size() + 1024)
            return;
        slots.assign(range, -1);
        for (size_t i = 0; i < ids.size(); ++i)
            slots[static_cast<size_t>(ids[i] - firstId)] = static_cast<int32_t>(i);
    }

    int find(int id) const
    {
        if (ids.empty() || id < ids.front() || id > ids.back())
            return -1;
        if (!slots.empty())
            return slots[static_cast<size_t>(id - firstId)];
        auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id ? static_cast<int>(it - ids.begin()) : -1;
    }
};

// Stores the list as it is for the next start. Only logs a failure: the next start makes
// it again.
void writeSnapshot(SQLite::Database& db, PatientIndex const& index, FailureNote const& noteFailure)
{
    try {
        PatientListCopy::write(db, index);
    } catch (std::exception const& e) {
        logFailure("cannot keep a copy of the list", e, noteFailure);
    }
}

} // namespace

PatientIndex::Entry PatientIndexStore::entryFor(int idUser, std::string nombre)
{
    PatientIndex::Entry entry;
    entry.idUser = idUser;
    entry.sortKey = Platform::NameKeys::sortKey(nombre);
    entry.searchForm = Platform::NameKeys::searchForm(nombre);
    entry.nombre = std::move(nombre);
    return entry;
}

bool PatientIndexStore::load(SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure)
{
    auto copied = loadCopy(db, index, noteFailure);
    if (copied != CopyLoad::Missing)
        return copied == CopyLoad::Loaded;
    return loadFromTable(db, index, noteFailure);
}

PatientIndexStore::CopyLoad PatientIndexStore::loadCopy(
    SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure, size_t* activePatients)
{
    // The list as stored at the end of the last run, taken when the patient table still
    // holds the patients it was made from: the copy is read on a connection of its own while
    // this one goes over the patient table.
    // A file without a copy for the current rules (an older file, or new rules) needs no
    // pass over the patients to tell; its largest id stands in for their number.
    try {
        if (!PatientListCopy::usable(db)) {
            if (activePatients)
                *activePatients = static_cast<size_t>(std::max<int64_t>(
                    0, db.execAndGet("select ifnull(max(idUser), 0) from User").getInt64()));
            return CopyLoad::Missing;
        }
    } catch (std::exception const& e) {
        logFailure("cannot read the patients", e, noteFailure);
        if (isDamage(e)) {
            index.clear();
            index.finishAppending();
        }
        return CopyLoad::Failed;
    }
    std::optional<PatientListCopy::Stored> copy;
    std::exception_ptr copyFailure;
    std::string const path = db.getFilename();
    std::thread reader([&copy, &copyFailure, &path] {
        try {
            SQLite::Database own(path, SQLite::OPEN_READONLY, PatientIndexStore::copyBusyTimeoutMs);
            copy = PatientListCopy::read(own);
        } catch (...) {
            copyFailure = std::current_exception();
        }
    });
    PatientListCopy::Fingerprint now;
    try {
        now = PatientListCopy::ofTable(db);
    } catch (std::exception const& e) {
        reader.join();
        logFailure("cannot read the patients", e, noteFailure);
        if (isDamage(e)) {
            index.clear();
            index.finishAppending();
        }
        return CopyLoad::Failed;
    }
    reader.join();
    if (activePatients)
        *activePatients = now.count();
    if (copyFailure) {
        try {
            std::rethrow_exception(copyFailure);
        } catch (std::exception const& e) {
            // Not a reason to show no list: it is made from the table instead, unless the
            // file is damaged.
            logFailure("cannot read the copy of the list", e, noteFailure);
            if (isDamage(e)) {
                index.clear();
                index.finishAppending();
                return CopyLoad::Failed;
            }
        }
    }
    if (!copy || copy->fingerprint != now.bytes())
        return CopyLoad::Missing;
    index.replaceWith(std::move(copy->list));
    return CopyLoad::Loaded;
}

bool PatientIndexStore::loadFromTable(
    SQLite::Database& db, PatientIndex& index, FailureNote const& noteFailure)
{
    Patients patients;
    try {
        SQLite::Statement query(db, "select idUser, nombre from User WHERE activo=1 ORDER BY idUser");
        while (query.executeStep()) {
            patients.ids.push_back(query.getColumn(0).getInt());
            patients.names.append(viewOf(query.getColumn(1)));
            patients.ends.push_back(static_cast<uint32_t>(patients.names.size()));
        }
    } catch (std::exception const& e) {
        logFailure("cannot read the patients", e, noteFailure);
        return false;
    }
    patients.index();
    // Only once the patients were read: a file whose patients cannot be read, damaged
    // perhaps, gets nothing written into it.
    bool const keep = prepareTable(db, noteFailure);

    // The stored keys come in list order; each is taken when its patient is active and
    // still has the name it was made for.
    std::vector<char> known(patients.ids.size(), 0);
    std::vector<int> staleIds;
    std::vector<char> rewrite(patients.ids.size(), 0);
    index.clear();
    index.reserve(
        patients.ids.size(), patients.names.size(), patients.names.size() * 2, patients.names.size());
    if (keep) {
        try {
            SQLite::Statement stored(db,
                "select idUser, nombre, sortKey, searchForm from PatientNameOrder ORDER BY sortKey, nombre, "
                "idUser");
            while (stored.executeStep()) {
                int id = stored.getColumn(0).getInt();
                int at = patients.find(id);
                if (at < 0)
                    continue;
                auto storedName = viewOf(stored.getColumn(1));
                if (known[static_cast<size_t>(at)] || storedName != patients.name(static_cast<size_t>(at))) {
                    // Every row of this patient goes, so the one taken is written again.
                    staleIds.push_back(id);
                    rewrite[static_cast<size_t>(at)] = 1;
                    continue;
                }
                index.append(id, storedName, viewOf(stored.getColumn(2)), viewOf(stored.getColumn(3)));
                known[static_cast<size_t>(at)] = 1;
            }
        } catch (std::exception const& e) {
            logFailure("cannot read the stored name keys", e, noteFailure);
            if (isDamage(e)) {
                index.clear();
                index.finishAppending();
                return false;
            }
            known.assign(patients.ids.size(), 0);
            index.clear();
        }
    }

    // Patients without keys (new to this program, renamed elsewhere, or all of them in a
    // file from before) get theirs now; they join the list in its last step.
    bool anyMade = false;
    for (size_t i = 0; i < patients.ids.size(); ++i) {
        if (known[i])
            continue;
        auto name = patients.name(i);
        index.append(
            patients.ids[i], name, Platform::NameKeys::sortKey(name), Platform::NameKeys::searchForm(name));
        anyMade = true;
    }
    index.finishAppending();
    if (keep && (anyMade || !staleIds.empty())) {
        std::vector<uint32_t> made;
        for (size_t p = 0; p < index.size(); ++p) {
            int at = patients.find(index.idAt(p));
            if (at >= 0 && (!known[static_cast<size_t>(at)] || rewrite[static_cast<size_t>(at)]))
                made.push_back(static_cast<uint32_t>(p));
        }
        storeAll(db, index, made, staleIds, noteFailure);
    }
    if (keep)
        writeSnapshot(db, index, noteFailure);
    index.dropKeys();
    return true;
}

void PatientIndexStore::keepCopy(
    SQLite::Database& db, PatientIndex const& index, FailureNote const& noteFailure)
{
    writeSnapshot(db, index, noteFailure);
}

void PatientIndexStore::store(
    SQLite::Database& db, PatientIndex::Entry const& entry, FailureNote const& noteFailure)
{
    if (!prepareTable(db, noteFailure))
        return;
    PatientIndex one;
    one.assign({ entry });
    storeAll(db, one, { 0 }, { entry.idUser }, noteFailure);
}

void PatientIndexStore::forget(SQLite::Database& db, int idUser, FailureNote const& noteFailure)
{
    try {
        if (!db.tableExists("PatientNameOrder"))
            return;
        SQLite::Statement remove(db, "DELETE FROM PatientNameOrder WHERE idUser = ?");
        remove.bind(1, idUser);
        remove.exec();
    } catch (std::exception const& e) {
        logFailure("forget", e, noteFailure);
    }
}

void PatientIndexStore::addLookupIndexes(SQLite::Database& db)
{
    try {
        db.exec("CREATE INDEX IF NOT EXISTS SesionByPatient ON Sesion(idUser)");
        db.exec("CREATE INDEX IF NOT EXISTS EjercicioBySession ON Ejercicio(idSesion, idEjercicio)");
    } catch (std::exception const& e) {
        logFailure("cannot add the lookup indexes", e);
    }
}
