#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <map>
#include <memory>
#include <string>

// Statements prepared once per pull and reset for each row, since a pull of a whole clinic
// runs each of them tens of thousands of times.
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& db);
    SQLite::Statement& get(std::string const& sql);
    // A statement left part way through its rows would keep the file's read lock past
    // the transaction, and another program's writes would wait on it.
    void resetAll();

private:
    SQLite::Database& m_db;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
};
