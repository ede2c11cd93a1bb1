/*
 * Runs SQL on a PostgreSQL server through libpqxx and turns its exceptions into return values and
 * a recorded failure. After open(), begin() starts a transaction, exec() runs statements in it,
 * and commit() or rollback() ends it. A failed statement ends the transaction as well, so begin()
 * must come before the next exec(). The bytea and array helpers only translate between C++ values
 * and PostgreSQL's text forms and touch no connection.
 */
#include "platform/services/ServerConnection.h"

#include "platform/services/Log.h"

#include <pqxx/pqxx>

namespace Platform {

// The transaction refers to the connection, so it is declared second: members are destroyed in
// reverse order, and it has to go first.
struct ServerConnection::Handles {
    std::unique_ptr<pqxx::connection> connection;
    std::unique_ptr<pqxx::dbtransaction> transaction;
};

namespace {

// libpq's messages span lines; the log and the command line give each failure one.
std::string oneLine(std::string message)
{
    std::string line;
    // A blank is only remembered here and written before the next visible character, so runs of
    // blanks shrink to one and those at either end vanish: " a\n\tb \n" becomes "a b".
    bool blank = false;
    for (char c : message) {
        if (c == '\n' || c == '\t' || c == '\r' || c == ' ') {
            blank = !line.empty();
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

bool mentions(std::string const& text, char const* part)
{
    return text.find(part) != std::string::npos;
}

// Goes by English fragments of the message. Whatever matches none of them, such as an unknown
// database or a translated message, counts as Unreachable.
ServerConnection::FailureKind kindOfConnectFailure(std::string const& message)
{
    using Kind = ServerConnection::FailureKind;
    if (mentions(message, "password authentication failed") || mentions(message, "no password supplied")
        || mentions(message, "password is not set") || mentions(message, "SASL authentication"))
        return Kind::Password;
    if (mentions(message, "certificate") || mentions(message, "SSL error")
        || mentions(message, "does not match host name") || mentions(message, "root certificate file"))
        return Kind::Certificate;
    return Kind::Unreachable;
}

} // namespace

ServerConnection::~ServerConnection()
{
    if (m_handles)
        rollback();
}

bool ServerConnection::holdsPassword(std::string const& connectionString)
{
    // Keys of a libpq string are words followed by "="; URIs carry it as user:password@.
    auto lower = connectionString;
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = 0;
    while ((at = lower.find("password", at)) != std::string::npos) {
        // The word must stand at the start, after a blank, or after the "?" or "&" that introduces
        // a URI parameter. Blanks before the "=" are skipped, so "password = x" is found too.
        bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(lower[at - 1]))
            || lower[at - 1] == '?' || lower[at - 1] == '&';
        size_t after = at + 8;
        while (after < lower.size() && std::isspace(static_cast<unsigned char>(lower[after])))
            ++after;
        if (startsWord && after < lower.size() && lower[after] == '=')
            return true;
        at += 8;
    }
    // With the scheme removed, "user:x@host/db" has a colon before its "@" and so holds a
    // password. In "user@host:5432/db" the colon only introduces the port. An "@" after the first
    // slash is not part of the login and is ignored.
    if (lower.rfind("postgres://", 0) == 0 || lower.rfind("postgresql://", 0) == 0) {
        auto rest = lower.substr(lower.find("//") + 2);
        auto atSign = rest.find('@');
        auto slash = rest.find('/');
        if (atSign != std::string::npos && (slash == std::string::npos || atSign < slash)
            && rest.substr(0, atSign).find(':') != std::string::npos)
            return true;
    }
    return false;
}

std::unique_ptr<ServerConnection> ServerConnection::open(
    std::string const& connectionString, Failure& failure)
{
    failure = {};
    if (holdsPassword(connectionString)) {
        failure = { FailureKind::Password,
            "the clinic server's connection string holds a password; keep it in a passfile instead" };
        return nullptr;
    }
    std::unique_ptr<ServerConnection> server(new ServerConnection);
    server->m_handles = std::make_unique<Handles>();
    try {
        // The constructor connects at once and throws when it cannot. The half-built object is
        // then destroyed, and its rollback() finds no transaction to end.
        server->m_handles->connection = std::make_unique<pqxx::connection>(connectionString);
    } catch (std::exception const& e) {
        std::string message = oneLine(e.what());
        failure = { kindOfConnectFailure(message), message };
        return nullptr;
    }
    return server;
}

void ServerConnection::noteFailure(std::exception const& e, char const* what)
{
    std::string message = oneLine(e.what());
    // Dropped means the connection is gone, Refused that the server is still there but the work
    // failed. An in_doubt_error comes from a connection lost during a commit, when nobody can tell
    // whether the commit took effect. The is_open() test catches losses reported under another
    // exception type.
    bool dropped = dynamic_cast<pqxx::broken_connection const*>(&e) != nullptr
        || dynamic_cast<pqxx::in_doubt_error const*>(&e) != nullptr || !m_handles->connection
        || !m_handles->connection->is_open();
    m_failure = { dropped ? FailureKind::Dropped : FailureKind::Refused, std::string(what) + ": " + message };
}

bool ServerConnection::begin(bool readOnlySnapshot)
{
    m_failure = {};
    try {
        // A pqxx connection carries one transaction at a time, so one left open is ended first,
        // and its changes are discarded rather than committed.
        rollback();
        // Under repeatable read all statements see the data as it stood at the first one, so
        // several queries agree with each other; the server refuses writes in this mode.
        if (readOnlySnapshot)
            m_handles->transaction
                = std::make_unique<pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>>(
                    *m_handles->connection);
        else
            m_handles->transaction = std::make_unique<pqxx::work>(*m_handles->connection);
        return true;
    } catch (std::exception const& e) {
        noteFailure(e, "begin");
        return false;
    }
}

bool ServerConnection::commit()
{
    // After a failed exec() there is no transaction left, so this returns false and keeps the
    // failure that exec() recorded.
    if (!m_handles->transaction)
        return false;
    try {
        m_handles->transaction->commit();
        m_handles->transaction.reset();
        return true;
    } catch (std::exception const& e) {
        // The transaction object cannot be used again after a failed commit; the next begin()
        // makes a new one.
        m_handles->transaction.reset();
        noteFailure(e, "commit");
        return false;
    }
}

// Can be called at any time and leaves m_failure alone, so the reason for an earlier failure
// survives it.
void ServerConnection::rollback()
{
    if (!m_handles->transaction)
        return;
    try {
        m_handles->transaction->abort();
    } catch (std::exception const&) {
        // A transaction on a lost connection is gone with it.
    }
    m_handles->transaction.reset();
}

std::optional<ServerConnection::Rows> ServerConnection::exec(
    std::string const& sql, std::vector<Value> const& parameters)
{
    if (!m_handles->transaction) {
        m_failure = { FailureKind::Refused, "no transaction is open" };
        return std::nullopt;
    }
    try {
        // Holds pointers into `parameters`, with nullptr standing for NULL. Values travel as C
        // strings that end at the first zero byte, so binary data has to go through
        // byteaParameter().
        std::vector<char const*> values;
        values.reserve(parameters.size());
        for (auto const& p : parameters)
            values.push_back(p ? p->c_str() : nullptr);
        // Without values the simple protocol runs it, which also takes several statements.
        pqxx::result result = values.empty()
            ? m_handles->transaction->exec(sql)
            : m_handles->transaction->exec_params(sql, pqxx::prepare::make_dynamic_params(values));
        Rows rows;
        rows.reserve(result.size());
        for (auto const& r : result) {
            Row row;
            row.reserve(r.size());
            // Keeps NULL apart from an empty string: the first becomes a Value without content,
            // the second a Value that holds "".
            for (auto const& field : r)
                row.push_back(
                    field.is_null() ? Value {} : Value { std::string(field.c_str(), field.size()) });
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (std::exception const& e) {
        noteFailure(e, "statement");
        // PostgreSQL refuses further statements in a transaction after an error, so it is dropped
        // here instead of being left for the caller to trip over.
        m_handles->transaction.reset();
        return std::nullopt;
    }
}

std::string ServerConnection::byteaParameter(std::string const& bytes)
{
    static char const hex[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + bytes.size() * 2);
    // The bytes are read as unsigned so that the shift gives an index from 0 to 15 even from 0x80
    // upwards. The bytes 4A 0F become \x4a0f.
    for (unsigned char c : bytes) {
        text += hex[c >> 4];
        text += hex[c & 15];
    }
    return text;
}

std::string ServerConnection::arrayParameter(std::vector<Value> const& values)
{
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ',';
        if (!values[i]) {
            text += "NULL";
            continue;
        }
        // Each value is quoted, so commas, braces, an empty string or the word NULL inside one
        // stay plain text. The values a"b, a null and an empty string give {"a\"b",NULL,""}.
        text += '"';
        for (char c : *values[i]) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "}";
}

std::optional<std::string> ServerConnection::byteaValue(std::string const& text)
{
    // The text must be \x followed by pairs of digits, so its length is even. A bare \x is valid
    // and gives an empty string, not nullopt.
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    // Two characters make one byte and the prefix counts as one pair: \x4a0f has six characters,
    // and 6 / 2 - 1 is 2.
    bytes.reserve(text.size() / 2 - 1);
    for (size_t i = 2; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

} // namespace Platform
