/*
 * Keeps one prepared statement per SQL text; asking for the same text again resets and unbinds the
 * very statement an earlier caller may still hold.
 */
#include "core/StatementCache.h"

StatementCache::StatementCache(SQLite::Database& db)
    : m_db(db)
{
}

SQLite::Statement& StatementCache::get(std::string const& sql)
{
    auto& statement = m_statements[sql];
    if (!statement)
        statement = std::make_unique<SQLite::Statement>(m_db, sql);
    statement->reset();
    statement->clearBindings();
    return *statement;
}

void StatementCache::resetAll()
{
    for (auto& [sql, statement] : m_statements)
        statement->reset();
}
