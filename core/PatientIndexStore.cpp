#include "core/PatientIndexStore.h"

#include "platform/services/Log.h"
#include "platform/services/NameKeys.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

void logFailure(char const* what, std::exception const& e)
{
    Platform::Log::line(std::string("PatientIndexStore ") + what + ": " + e.what());
}

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

std::string bytesOf(SQLite::Column const& column)
{
    auto const* data = static_cast<char const*>(column.getBlob());
    return data ? std::string(data, static_cast<size_t>(column.getBytes())) : std::string();
}

// Makes the table ready for the current rules: created when missing, emptied when its
// keys were made under other ones. False when the file cannot take it (read-only, for
// instance); the keys are then made in memory only.
bool prepareTable(SQLite::Database& db)
{
    try {
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameKeys(idUser INTEGER PRIMARY KEY, nombre TEXT, sortKey "
                "BLOB, searchForm TEXT)");
        db.exec("CREATE TABLE IF NOT EXISTS PatientNameKeysVersion(version TEXT)");
        std::string stored;
        SQLite::Statement query(db, "select version from PatientNameKeysVersion");
        while (query.executeStep())
            stored = textOf(query.getColumn(0));
        auto current = Platform::NameKeys::version();
        if (stored != current) {
            SQLite::Transaction transaction(db);
            db.exec("DELETE FROM PatientNameKeys");
            db.exec("DELETE FROM PatientNameKeysVersion");
            SQLite::Statement insert(db, "insert into PatientNameKeysVersion (version) values (?)");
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

void storeAll(SQLite::Database& db, std::vector<PatientIndex::Entry const*> const& entries)
{
    if (entries.empty())
        return;
    try {
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db,
            "insert or replace into PatientNameKeys (idUser, nombre, sortKey, searchForm) values (?, ?, ?, "
            "?)");
        for (auto const* e : entries) {
            insert.reset();
            insert.bind(1, e->idUser);
            insert.bind(2, e->nombre);
            insert.bind(3, e->sortKey.data(), static_cast<int>(e->sortKey.size()));
            insert.bind(4, e->searchForm);
            insert.exec();
        }
        transaction.commit();
    } catch (std::exception const& e) {
        logFailure("store", e);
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

bool PatientIndexStore::load(SQLite::Database& db, PatientIndex& index)
{
    bool const keep = prepareTable(db);
    std::vector<PatientIndex::Entry> entries;
    try {
        SQLite::Statement patients(db, "select idUser, nombre from User WHERE activo=1 ORDER BY idUser");
        while (patients.executeStep()) {
            PatientIndex::Entry e;
            e.idUser = patients.getColumn(0).getInt();
            e.nombre = textOf(patients.getColumn(1));
            entries.push_back(std::move(e));
        }
    } catch (std::exception const& e) {
        logFailure("cannot read the patients", e);
        return false;
    }

    // Both reads come in id order, so one pass pairs each patient with its stored keys.
    std::vector<bool> known(entries.size(), false);
    if (keep) {
        try {
            SQLite::Statement stored(
                db, "select idUser, nombre, sortKey, searchForm from PatientNameKeys ORDER BY idUser");
            size_t next = 0;
            while (stored.executeStep() && next < entries.size()) {
                int id = stored.getColumn(0).getInt();
                while (next < entries.size() && entries[next].idUser < id)
                    ++next;
                if (next == entries.size() || entries[next].idUser != id)
                    continue;
                auto& e = entries[next];
                // Keys of another name (edited by a program that does not keep them) are stale.
                auto nameColumn = stored.getColumn(1);
                std::string_view storedName(static_cast<char const*>(nameColumn.getBlob()),
                    static_cast<size_t>(nameColumn.getBytes()));
                if (!nameColumn.isNull() && storedName == e.nombre) {
                    e.sortKey = bytesOf(stored.getColumn(2));
                    e.searchForm = textOf(stored.getColumn(3));
                    known[next] = true;
                }
                ++next;
            }
        } catch (std::exception const& e) {
            logFailure("cannot read the stored name keys", e);
            known.assign(entries.size(), false);
        }
    }

    std::vector<PatientIndex::Entry const*> made;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (known[i])
            continue;
        auto& e = entries[i];
        e.sortKey = Platform::NameKeys::sortKey(e.nombre);
        e.searchForm = Platform::NameKeys::searchForm(e.nombre);
        made.push_back(&e);
    }
    if (keep)
        storeAll(db, made);
    index.assign(std::move(entries));
    return true;
}

void PatientIndexStore::store(SQLite::Database& db, PatientIndex::Entry const& entry)
{
    if (prepareTable(db))
        storeAll(db, { &entry });
}

void PatientIndexStore::forget(SQLite::Database& db, int idUser)
{
    try {
        if (!db.tableExists("PatientNameKeys"))
            return;
        SQLite::Statement remove(db, "DELETE FROM PatientNameKeys WHERE idUser = ?");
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
