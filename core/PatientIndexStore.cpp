#include "core/PatientIndexStore.h"

#include "platform/services/Log.h"
#include "platform/services/NameKeys.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>

namespace {

void logFailure(char const* what, std::exception const& e)
{
    Platform::Log::line(std::string("PatientIndexStore ") + what + ": " + e.what());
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
bool prepareTable(SQLite::Database& db)
{
    try {
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameOrder(sortKey BLOB, nombre TEXT, idUser INTEGER, "
                "searchForm TEXT, PRIMARY KEY (sortKey, nombre, idUser)) WITHOUT ROWID");
        db.exec("CREATE INDEX IF NOT EXISTS PatientNameOrderByPatient ON PatientNameOrder(idUser)");
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameOrderVersion(version TEXT)");
        std::string stored;
        SQLite::Statement query(db, "select version from PatientNameOrderVersion");
        while (query.executeStep())
            stored = textOf(query.getColumn(0));
        auto current = Platform::NameKeys::version();
        if (stored != current) {
            SQLite::Transaction transaction(db);
            db.exec("DELETE FROM PatientNameOrder");
            db.exec("DELETE FROM PatientNameOrderVersion");
            SQLite::Statement insert(db, "insert into PatientNameOrderVersion (version) values (?)");
            insert.bind(1, current);
            insert.exec();
            transaction.commit();
        }
        return true;
    } catch (std::exception const& e) {
        logFailure("cannot keep name keys in the file", e);
        return false;
    }
}

// Replaces the stored keys of these patients; the old rows of a renamed patient go.
void storeAll(
    SQLite::Database& db, std::vector<PatientIndex::Entry> const& entries, std::vector<int> const& staleIds)
{
    if (entries.empty() && staleIds.empty())
        return;
    try {
        SQLite::Transaction transaction(db);
        SQLite::Statement remove(db, "DELETE FROM PatientNameOrder WHERE idUser = ?");
        for (int id : staleIds) {
            remove.reset();
            remove.bind(1, id);
            remove.exec();
        }
        SQLite::Statement insert(db,
            "insert or replace into PatientNameOrder (sortKey, nombre, idUser, searchForm) values (?, ?, ?, "
            "?)");
        for (auto const& e : entries) {
            insert.reset();
            insert.bind(1, e.sortKey.data(), static_cast<int>(e.sortKey.size()));
            insert.bind(2, e.nombre);
            insert.bind(3, e.idUser);
            insert.bind(4, e.searchForm);
            insert.exec();
        }
        transaction.commit();
    } catch (std::exception const& e) {
        logFailure("store", e);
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

bool PatientIndexStore::load(SQLite::Database& db, PatientIndex& index)
{
    bool const keep = prepareTable(db);
    Patients patients;
    try {
        SQLite::Statement query(db, "select idUser, nombre from User WHERE activo=1 ORDER BY idUser");
        while (query.executeStep()) {
            patients.ids.push_back(query.getColumn(0).getInt());
            patients.names.append(viewOf(query.getColumn(1)));
            patients.ends.push_back(static_cast<uint32_t>(patients.names.size()));
        }
    } catch (std::exception const& e) {
        logFailure("cannot read the patients", e);
        return false;
    }
    patients.index();

    // The stored keys come in list order; each is taken when its patient is active and
    // still has the name it was made for.
    std::vector<char> known(patients.ids.size(), 0);
    std::vector<int> staleIds;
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
                    staleIds.push_back(id);
                    continue;
                }
                index.append(id, storedName, viewOf(stored.getColumn(2)), viewOf(stored.getColumn(3)));
                known[static_cast<size_t>(at)] = 1;
            }
        } catch (std::exception const& e) {
            logFailure("cannot read the stored name keys", e);
            known.assign(patients.ids.size(), 0);
            index.clear();
        }
    }

    // Patients without keys (new to this program, renamed elsewhere, or all of them in a
    // file from before) get theirs now; they join the list in its last step.
    std::vector<PatientIndex::Entry> made;
    for (size_t i = 0; i < patients.ids.size(); ++i) {
        if (known[i])
            continue;
        made.push_back(entryFor(patients.ids[i], std::string(patients.name(i))));
        index.append(made.back().idUser, made.back().nombre, made.back().sortKey, made.back().searchForm);
    }
    index.finishAppending();
    if (keep)
        storeAll(db, made, staleIds);
    return true;
}

void PatientIndexStore::store(SQLite::Database& db, PatientIndex::Entry const& entry)
{
    if (prepareTable(db))
        storeAll(db, { entry }, { entry.idUser });
}

void PatientIndexStore::forget(SQLite::Database& db, int idUser)
{
    try {
        if (!db.tableExists("PatientNameOrder"))
            return;
        SQLite::Statement remove(db, "DELETE FROM PatientNameOrder WHERE idUser = ?");
        remove.bind(1, idUser);
        remove.exec();
    } catch (std::exception const& e) {
        logFailure("forget", e);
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
