#include "core/PatientIndexStore.h"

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

// Makes the table ready for the current rules: created when missing, emptied when its
// keys were made under other ones. False when the file cannot take it (read-only, for
// instance); the keys are then made in memory only. The table is kept in the order of
// its keys, so that reading it whole hands the patients over already sorted.
bool prepareTable(SQLite::Database& db, FailureNote const& noteFailure)
{
    try {
        // One transaction, so that a file seeing the table for the first time is written
        // (and flushed) once.
        SQLite::Transaction transaction(db);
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
        SQLite::Transaction transaction(db);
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

// A fingerprint of the set of active patients, their ids and names, that does not depend
// on the order they are read in: a stored copy of the list is used only when the patient
// table still gives the same one. Two sums of 64-bit hashes and the count, so that no
// change a person or a program makes goes unseen by chance.
class Fingerprint {
public:
    void add(int idUser, std::string_view nombre)
    {
        ++m_count;
        m_first += hash(idUser, nombre, 0x9E3779B97F4A7C15ull);
        m_second += hash(idUser, nombre, 0xD1B54A32D192ED03ull);
    }
    size_t count() const { return static_cast<size_t>(m_count); }
    std::string bytes() const
    {
        uint64_t const parts[3] = { m_count, m_first, m_second };
        return std::string(reinterpret_cast<char const*>(parts), sizeof parts);
    }

private:
    static uint64_t mix(uint64_t h)
    {
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }
    static uint64_t hash(int idUser, std::string_view nombre, uint64_t seed)
    {
        uint64_t h = mix(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(idUser)) << 32) ^ nombre.size());
        size_t i = 0;
        for (; i + 8 <= nombre.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, nombre.data() + i, 8);
            h = mix(h ^ word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, nombre.data() + i, nombre.size() - i);
        return mix(h ^ tail ^ seed);
    }

    uint64_t m_count { 0 };
    uint64_t m_first { 0 };
    uint64_t m_second { 0 };
};

constexpr char const* snapshotTable = "PatientListCopy";

// What the stored copy of the list was made under: the rules of the keys that ordered it
// and the shape of its bytes.
std::string snapshotRules()
{
    return Platform::NameKeys::version() + "; packed 1, " + std::to_string(sizeof(int)) + "-byte ids";
}

// The fingerprint of the active patients as the patient table holds them now. Throws on
// database failures.
Fingerprint fingerprintOfTable(SQLite::Database& db)
{
    // Summed inside SQLite by a function of this connection, so that a hundred thousand
    // patients are not handed over one row at a time.
    auto step = [](sqlite3_context* context, int, sqlite3_value** values) {
        auto* fingerprint = static_cast<Fingerprint*>(sqlite3_user_data(context));
        auto const* text = static_cast<char const*>(sqlite3_value_blob(values[1]));
        fingerprint->add(sqlite3_value_int(values[0]),
            text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(values[1])))
                 : std::string_view());
    };
    auto final = [](sqlite3_context*) {};
    Fingerprint fingerprint;
    int code = sqlite3_create_function_v2(db.getHandle(), "marevo_patient_fingerprint", 2, SQLITE_UTF8,
        &fingerprint, nullptr, step, final, nullptr);
    if (code != SQLITE_OK)
        throw SQLite::Exception(db.getHandle(), code);
    struct Unregister {
        sqlite3* db;
        ~Unregister()
        {
            sqlite3_create_function_v2(db, "marevo_patient_fingerprint", 2, SQLITE_UTF8, nullptr, nullptr,
                nullptr, nullptr, nullptr);
        }
    } unregister { db.getHandle() };
    db.exec("select marevo_patient_fingerprint(idUser, nombre) from User WHERE activo=1");
    return fingerprint;
}

Fingerprint fingerprintOf(PatientIndex const& index)
{
    Fingerprint fingerprint;
    for (size_t i = 0; i < index.size(); ++i)
        fingerprint.add(index.idAt(i), index.nameAt(i));
    return fingerprint;
}

// The stored copy of the list, as read, and what it was made from.
struct StoredCopy {
    std::string rules;
    std::string fingerprint;
    PatientIndex::Packed packed;
};

// Reads the stored copy, every piece within one read transaction so that the pieces belong
// together; none when there is no copy. The large pieces are read straight into the
// buffers the index takes over. Throws on database failures.
std::optional<StoredCopy> readCopy(SQLite::Database& db)
{
    SQLite::Transaction reading(db);
    if (!db.tableExists(snapshotTable))
        return std::nullopt;
    StoredCopy copy;
    {
        SQLite::Statement query(
            db, std::string("select rules, fingerprint from ") + snapshotTable + " where rowid = 1");
        if (!query.executeStep())
            return std::nullopt;
        copy.rules = textOf(query.getColumn(0));
        copy.fingerprint = std::string(viewOf(query.getColumn(1)));
    }
    std::pair<char const*, std::string*> const parts[] = { { "ids", &copy.packed.ids },
        { "names", &copy.packed.names }, { "nameEnds", &copy.packed.nameEnds },
        { "forms", &copy.packed.forms }, { "formEnds", &copy.packed.formEnds } };
    for (auto const& [column, bytes] : parts) {
        sqlite3_blob* blob = nullptr;
        int code = sqlite3_blob_open(db.getHandle(), "main", snapshotTable, column, 1, 0, &blob);
        if (code != SQLITE_OK) {
            sqlite3_blob_close(blob);
            throw SQLite::Exception(db.getHandle(), code);
        }
        bytes->resize(static_cast<size_t>(sqlite3_blob_bytes(blob)));
        code = sqlite3_blob_read(blob, bytes->data(), static_cast<int>(bytes->size()), 0);
        sqlite3_blob_close(blob);
        if (code != SQLITE_OK)
            throw SQLite::Exception(db.getHandle(), code);
    }
    return copy;
}

// Stores the list as it is, with the fingerprint of the patients it was made from, in one
// row that replaces the last. Only logs a failure: the next start makes it again.
void writeSnapshot(SQLite::Database& db, PatientIndex const& index, Fingerprint const& madeFrom,
    FailureNote const& noteFailure)
{
    try {
        SQLite::Transaction transaction(db);
        db.exec(std::string("CREATE TABLE IF NOT EXISTS ") + snapshotTable
            + "(rules TEXT, fingerprint BLOB, ids BLOB, names BLOB, nameEnds BLOB, forms BLOB, formEnds "
              "BLOB)");
        SQLite::Statement insert(db,
            std::string("insert or replace into ") + snapshotTable
                + " (rowid, rules, fingerprint, ids, names, nameEnds, forms, formEnds) values (1, ?, ?, ?, "
                  "?, ?, ?, ?)");
        auto fingerprint = madeFrom.bytes();
        auto packed = index.packed();
        insert.bind(1, snapshotRules());
        insert.bindNoCopy(2, fingerprint.data(), static_cast<int>(fingerprint.size()));
        int column = 3;
        for (auto bytes : { packed.ids, packed.names, packed.nameEnds, packed.forms, packed.formEnds })
            insert.bindNoCopy(column++, bytes.data(), static_cast<int>(bytes.size()));
        insert.exec();
        transaction.commit();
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
        bool usable = false;
        if (db.tableExists(snapshotTable)) {
            SQLite::Statement rules(
                db, std::string("select rules from ") + snapshotTable + " where rowid = 1");
            usable = rules.executeStep() && textOf(rules.getColumn(0)) == snapshotRules();
        }
        if (!usable) {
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
    std::optional<StoredCopy> copy;
    // The copy as a list, and the fingerprint of the ids and names it actually holds: a
    // copy whose pieces were changed without its fingerprint is not taken.
    PatientIndex copied;
    bool copyWhole = false;
    std::exception_ptr copyFailure;
    std::string const path = db.getFilename();
    std::thread reader([&copy, &copied, &copyWhole, &copyFailure, &path] {
        try {
            SQLite::Database own(path, SQLite::OPEN_READONLY, PatientIndexStore::copyBusyTimeoutMs);
            copy = readCopy(own);
            copyWhole = copy && copy->rules == snapshotRules() && copied.assignPacked(std::move(copy->packed))
                && fingerprintOf(copied).bytes() == copy->fingerprint;
        } catch (...) {
            copyFailure = std::current_exception();
        }
    });
    Fingerprint now;
    try {
        now = fingerprintOfTable(db);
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
    if (!copyWhole || copy->fingerprint != now.bytes())
        return CopyLoad::Missing;
    index.replaceWith(std::move(copied));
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
        writeSnapshot(db, index, fingerprintOf(index), noteFailure);
    index.dropKeys();
    return true;
}

void PatientIndexStore::keepCopy(
    SQLite::Database& db, PatientIndex const& index, FailureNote const& noteFailure)
{
    writeSnapshot(db, index, fingerprintOf(index), noteFailure);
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
