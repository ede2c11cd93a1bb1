/*
 * Sets up, inside the clinic database, the bookkeeping by which changed rows can be found and sent
 * to a server. ensure creates the side tables, installs triggers and gives ids to rows that have
 * none. From then on SQLite does the work on each write, and the flag row in SyncControl, switched
 * by setApplying, decides whether a write counts as a local edit. ensure must have run before
 * setApplying, which only updates that row.
 */
#include "core/SyncSchema.h"

#include "core/RunExtras.h"
#include "core/TouchLogStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

// A version 4 UUID, made by SQLite itself so that triggers can make one for each row.
constexpr char const* guidExpression
    = "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' "
      "|| substr('89ab', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || "
      "hex(randomblob(6)))";
// 2440587.5 is the Julian day of 1970-01-01 00:00 UTC, so this is Unix time in milliseconds: one
// day later, 2440588.5, gives 86400000.
constexpr char const* nowMs = "CAST(ROUND((julianday('now') - 2440587.5) * 86400000.0) AS INTEGER)";

struct Synced {
    char const* table;
    char const* key;
    // The columns whose change is an edit that the server must get again.
    char const* editedColumns;
};

// actualizado stays out of the edited columns, since the update trigger itself writes it.
constexpr Synced synced[] = {
    { "User", "idUser", "nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo" },
    { "Sesion", "idSesion", "idUser, listaDeJuegos, brazo, observaciones, finalizado, fecha" },
    { "Ejercicio", "rowid", "idEjercicio, idSesion, resultados" },
};

std::string triggers(Synced const& s)
{
    std::string t = s.table;
    std::string key = s.key;
    // True while the flag is 0. With no row in SyncControl it would be NULL, and the triggers
    // would record nothing.
    std::string applying = "(SELECT applying FROM SyncControl) = 0";
    std::string sql;
    sql += "CREATE TRIGGER IF NOT EXISTS Sync" + t + "Insert AFTER INSERT ON " + t + " WHEN " + applying
        + " BEGIN INSERT OR IGNORE INTO SyncRow(kind, localId, guid, tablet, rev, editedAt) VALUES ('" + t
        + "', NEW." + key + ", " + guidExpression + ", (SELECT name FROM SyncTablet), 1, " + nowMs
        + "); END;";
    // Fires when a listed column is assigned, even to the value it had: a row at rev 3 goes to 4
    // and its actualizado to 0. That inner write names no listed column, so it does not fire the
    // trigger again.
    sql += "CREATE TRIGGER IF NOT EXISTS Sync" + t + "Update AFTER UPDATE OF " + s.editedColumns + " ON " + t
        + " WHEN " + applying + " BEGIN UPDATE SyncRow SET rev = rev + 1, editedAt = " + nowMs
        + " WHERE kind = '" + t + "' AND localId = NEW." + key + "; UPDATE " + t
        + " SET actualizado = 0 WHERE " + key + " = NEW." + key + "; END;";
    // The guid is copied to SyncDeleted before its SyncRow goes. The flag guards only the copy,
    // because the SyncRow must go during a pull too: a new row reusing the id would otherwise meet
    // INSERT OR IGNORE and keep the old guid.
    sql += "CREATE TRIGGER IF NOT EXISTS Sync" + t + "Delete AFTER DELETE ON " + t
        + " BEGIN INSERT OR IGNORE INTO SyncDeleted(kind, guid) SELECT kind, guid FROM SyncRow WHERE kind = '"
        + t + "' AND localId = OLD." + key + " AND " + applying + "; DELETE FROM SyncRow WHERE kind = '" + t
        + "' AND localId = OLD." + key + "; END;";
    return sql;
}

} // namespace

void SyncSchema::ensure(SQLite::Database& db, std::string const& tabletName)
{
    // IMMEDIATE takes the write lock at once, so no other connection can write between the checks
    // below and the inserts that rest on them; an exception rolls everything back.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    db.exec(
        "CREATE TABLE IF NOT EXISTS SyncTablet(name TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS SyncControl(applying INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS SyncRow(kind TEXT NOT NULL, localId INTEGER NOT NULL, guid TEXT NOT NULL "
        "UNIQUE, tablet TEXT NOT NULL, rev INTEGER NOT NULL DEFAULT 1, editedAt INTEGER NOT NULL DEFAULT 0, "
        "PRIMARY KEY(kind, localId));"
        "CREATE TABLE IF NOT EXISTS SyncDeleted(kind TEXT NOT NULL, guid TEXT PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS SyncState(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE IF NOT EXISTS SyncNotice(serverId INTEGER PRIMARY KEY, firstName TEXT, secondName "
        "TEXT, "
        "seen INTEGER NOT NULL DEFAULT 0);");
    if (!db.execAndGet("SELECT count(*) FROM SyncControl").getInt())
        db.exec("INSERT INTO SyncControl(applying) VALUES (0)");
    else
        db.exec("UPDATE SyncControl SET applying = 0");
    SQLite::Statement name(db,
        "INSERT INTO SyncTablet(name) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM SyncTablet);"
        "");
    name.bind(1, tabletName);
    name.exec();
    // Only the current name changes: rows already in SyncRow keep the tablet name they were given.
    SQLite::Statement rename(db, "UPDATE SyncTablet SET name = ?1 WHERE name <> ?1");
    rename.bind(1, tabletName);
    rename.exec();
    for (auto const& s : synced) {
        db.exec(triggers(s));
        // Rows made before this tablet first synced, or by an older version.
        db.exec(
            std::string("INSERT OR IGNORE INTO SyncRow(kind, localId, guid, tablet, rev, editedAt) SELECT '")
            + s.table + "', t." + s.key + ", " + guidExpression + ", (SELECT name FROM SyncTablet), 1, "
            + nowMs + " FROM " + s.table + " t WHERE NOT EXISTS (SELECT 1 FROM SyncRow r WHERE r.kind = '"
            + s.table + "' AND r.localId = t." + s.key + ")");
    }
    // The progress screen's affected arm, a per-patient setting that travels with the
    // patient: each change is noted with its time, and the later change wins.
    // When a patient went to Recently deleted, here or, by its edit, on another tablet.
    db.exec(
        "CREATE TABLE IF NOT EXISTS PatientDeleted(idUser INTEGER PRIMARY KEY, deletedAt INTEGER NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS PatientAffectedArm(idUser INTEGER PRIMARY KEY, brazo TEXT);"
            "CREATE TABLE IF NOT EXISTS SyncSetting(idUser INTEGER NOT NULL, key TEXT NOT NULL, editedAt "
            "INTEGER NOT "
            "NULL, pushed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(idUser, key));");
    struct Change {
        char const* event;
        char const* row;
    };
    // A deleted row has only OLD. Removing a patient's arm is noted as a change too, and REPLACE
    // sets pushed back to 0.
    for (Change const change :
        { Change { "INSERT", "NEW" }, Change { "UPDATE", "NEW" }, Change { "DELETE", "OLD" } }) {
        std::string event = change.event, row = change.row;
        db.exec("CREATE TRIGGER IF NOT EXISTS SyncAffectedArm" + event + " AFTER " + event
            + " ON PatientAffectedArm WHEN (SELECT applying FROM SyncControl) = 0 BEGIN INSERT OR REPLACE "
              "INTO "
              "SyncSetting(idUser, key, editedAt, pushed) VALUES ("
            + row + ".idUser, 'affectedArm', " + nowMs + ", 0); END;");
    }
    // A run's side rows are read for every pushed run; without an index on their run
    // that is a scan of the whole table each time. The touch log needs none: it keeps
    // each run's rowid range.
    for (auto const& table : RunExtras::tables()) {
        if (table == TouchLogStore::eventTable || !db.tableExists(table))
            continue;
        // Counts indexes whose first column is run, under whatever name, so that a table already
        // indexed that way gets no second one.
        SQLite::Statement indexed(db,
            "SELECT count(*) FROM pragma_index_list(?1) l JOIN pragma_index_info(l.name) i WHERE i.seqno = 0 "
            "AND "
            "i.name = 'run'");
        indexed.bind(1, table);
        // An index on a missing column would throw and undo the whole setup.
        SQLite::Statement hasRun(db, "SELECT count(*) FROM pragma_table_info(?1) WHERE name = 'run'");
        hasRun.bind(1, table);
        if (indexed.executeStep() && !indexed.getColumn(0).getInt() && hasRun.executeStep()
            && hasRun.getColumn(0).getInt())
            db.exec("CREATE INDEX IF NOT EXISTS Sync" + table + "Run ON \"" + table + "\"(run)");
    }
    transaction.commit();
}

void SyncSchema::setApplying(SQLite::Database& db, bool applying)
{
    // The flag is stored in the database, so a rollback restores it, but after a commit it stays
    // as set until changed here or by ensure.
    db.exec(applying ? "UPDATE SyncControl SET applying = 1" : "UPDATE SyncControl SET applying = 0");
}

std::string SyncSchema::newGuid(SQLite::Database& db)
{
    return db.execAndGet(std::string("SELECT ") + guidExpression).getString();
}
