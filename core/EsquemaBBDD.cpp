#include "core/EsquemaBBDD.h"

#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <array>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

constexpr char const* firstRunRow = "insert into Ajustes (idioma, version) values ('0','2')";

struct ColumnDefinition {
    char const* name;
    char const* type;
};

struct TableDefinition {
    char const* name;
    std::vector<ColumnDefinition> columns;
};

// The schema, in the order in which the tables are created.
std::array<TableDefinition, 4> const& schema()
{
    static std::array<TableDefinition, 4> const tables { {
        { "User",
            { { "idUser", "INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT" }, { "nombre", "TEXT UNIQUE" },
                { "fechaNacimiento", "TEXT" }, { "sexo", "INTEGER" }, { "fecha", "TEXT" },
                { "patologia", "TEXT" }, { "observaciones", "TEXT" }, { "activo", "INTEGER" },
                { "actualizado", "INTEGER" } } },
        { "Sesion",
            { { "idSesion", "INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT" }, { "idUser", "INTEGER" },
                { "listaDeJuegos", "TEXT" }, { "brazo", "TEXT" }, { "pathCSV", "TEXT" },
                { "observaciones", "TEXT" }, { "finalizado", "TEXT" }, { "fecha", "TEXT" },
                { "actualizado", "INTEGER" } } },
        { "Ejercicio",
            { { "idEjercicio", "INTEGER" }, { "idSesion", "INTEGER" }, { "resultados", "TEXT" },
                { "actualizado", "INTEGER" } } },
        { "Ajustes", { { "idioma", "INTEGER" }, { "version", "INTEGER" } } },
    } };
    return tables;
}

std::string createStatement(TableDefinition const& table)
{
    std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + table.name + "(";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += std::string(table.columns[i].name) + " " + table.columns[i].type;
    }
    return sql + ")";
}

// SQLite compares identifiers without regard to ASCII letter case.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<std::string> columnsOf(SQLite::Database& db, char const* table)
{
    std::vector<std::string> present;
    SQLite::Statement columns(db, "select name from pragma_table_info(?)");
    columns.bind(1, table);
    while (columns.executeStep())
        present.push_back(columns.getColumn(0).getString());
    return present;
}

bool hasColumn(std::vector<std::string> const& present, char const* name)
{
    for (auto const& p : present) {
        if (sameName(p, name))
            return true;
    }
    return false;
}

// What a row that predates a column holds in it: a patient stored before there was an
// active mark was listed, so it stays listed.
char const* valueForOldRows(char const* table, char const* column)
{
    std::string_view t(table), c(column);
    if (t == "User" && c == "activo")
        return "1";
    if (c == "actualizado")
        return "0";
    if (t == "Sesion" && c == "finalizado")
        return "'0'";
    return nullptr;
}

// The rows keep their SQLite row ids as their new keys, which is what they were known by
// while the table had no key of its own.
void rebuildWithKey(SQLite::Database& db, TableDefinition const& table,
    std::vector<std::string> const& present, char const* key)
{
    std::string const fresh = std::string(table.name) + "_rebuilt";
    TableDefinition copy { fresh.c_str(), table.columns };
    db.exec("DROP TABLE IF EXISTS " + fresh);
    db.exec(createStatement(copy));
    std::string columns;
    std::string values;
    for (auto const& column : table.columns) {
        if (std::string_view(column.name) == key)
            continue;
        if (hasColumn(present, column.name)) {
            columns += std::string(", ") + column.name;
            values += std::string(", ") + column.name;
        } else if (auto const* value = valueForOldRows(table.name, column.name)) {
            columns += std::string(", ") + column.name;
            values += std::string(", ") + value;
        }
    }
    db.exec(
        "INSERT INTO " + fresh + " (" + key + columns + ") SELECT rowid" + values + " FROM " + table.name);
    db.exec(std::string("DROP TABLE ") + table.name);
    db.exec("ALTER TABLE " + fresh + " RENAME TO " + table.name);
    Platform::Log::line(std::string("AccessBBDD: the table ") + table.name + " lacked its key column " + key
        + "; it was made anew with every row");
}

// Another program's lock says nothing about the schema: it goes to the caller, which tells
// the file busy instead of taking it for an older one.
void rethrowIfLocked(std::exception const& e)
{
    auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
    if (sqlite && (sqlite->getErrorCode() == SQLITE_BUSY || sqlite->getErrorCode() == SQLITE_LOCKED))
        throw *sqlite;
}

} // namespace

bool EsquemaBBDD::isComplete(SQLite::Database& db)
{
    try {
        for (auto const& table : schema()) {
            auto present = columnsOf(db, table.name);
            for (auto const& column : table.columns) {
                if (!hasColumn(present, column.name))
                    return false;
            }
        }
        SQLite::Statement count(db, "select count(*) from Ajustes");
        count.executeStep();
        return count.getColumn(0).getInt() > 0;
    } catch (std::exception const& e) {
        rethrowIfLocked(e);
        return false;
    }
}

void EsquemaBBDD::create(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    for (auto const& table : schema())
        db.exec(createStatement(table));
    db.exec(firstRunRow);
    transaction.commit();
}

int EsquemaBBDD::readVersion(SQLite::Database& db)
{
    try {
        SQLite::Statement query(db, "select * from Ajustes ");
        int version = -1;
        while (query.executeStep()) {
            if (query.getColumnCount() < 2)
                return -1;
            version = query.getColumn(1).getInt();
        }
        return version;
    } catch (std::exception const& e) {
        rethrowIfLocked(e);
        // A missing table is the usual reason; the upgrade that follows deals with it.
        return -1;
    }
}

// A failure half way leaves the file as it was, thanks to the transaction, and the next
// start tries again.
bool EsquemaBBDD::upgrade(SQLite::Database& db)
{
    try {
        SQLite::Transaction transaction(db);
        for (auto const& table : schema()) {
            db.exec(createStatement(table));
            auto present = columnsOf(db, table.name);
            for (auto const& column : table.columns) {
                if (hasColumn(present, column.name))
                    continue;
                // SQLite can add a plain column to a table, not a key: the table is then
                // made anew around its rows.
                if (std::string_view(column.type) != "INTEGER" && std::string_view(column.type) != "TEXT") {
                    rebuildWithKey(db, table, present, column.name);
                    break;
                }
                db.exec(std::string("ALTER TABLE ") + table.name + " ADD COLUMN " + column.name + " "
                    + column.type);
                if (auto const* value = valueForOldRows(table.name, column.name))
                    db.exec(std::string("UPDATE ") + table.name + " SET " + column.name + " = " + value);
            }
        }
        SQLite::Statement count(db, "select count(*) from Ajustes");
        count.executeStep();
        if (count.getColumn(0).getInt() == 0) {
            db.exec(firstRunRow);
        } else {
            SQLite::Statement update(db, "update Ajustes set version = ?");
            update.bind(1, dbVersion);
            update.exec();
        }
        transaction.commit();
        Platform::Log::line("AccessBBDD: the database now has schema version " + std::to_string(dbVersion));
        return true;
    } catch (std::exception const& e) {
        Platform::Log::line("AccessBBDD: the database could not be brought to schema version "
            + std::to_string(dbVersion) + ": " + e.what());
        return false;
    }
}
