#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// One connection to the clinic's PostgreSQL server. Statements take their values only
// as bound parameters; failures come back as a result and a kind, never as an exception,
// and no message of this class ever holds a password.
class ServerConnection {
public:
    enum class FailureKind {
        None,
        // No server answers at the address (refused, no route, name unknown, time-out).
        Unreachable,
        // The server refused the role's password, or none was found for it.
        Password,
        // The server's certificate does not verify against the trusted roots or the host.
        Certificate,
        // The connection was lost while it was in use.
        Dropped,
        // The server refused a statement.
        Refused,
    };
    struct Failure {
        FailureKind kind { FailureKind::None };
        std::string message;
    };
    using Value = std::optional<std::string>;
    using Row = std::vector<Value>;
    using Rows = std::vector<Row>;

    ~ServerConnection();
    ServerConnection(ServerConnection const&) = delete;
    ServerConnection& operator=(ServerConnection const&) = delete;

    // Connects with a libpq connection string. A password is never taken from the string:
    // one that holds a password is refused before anything is sent.
    static std::unique_ptr<ServerConnection> open(std::string const& connectionString, Failure& failure);
    // Whether a connection string names a password; such a string is refused.
    static bool holdsPassword(std::string const& connectionString);

    // A transaction; every statement runs inside the one open transaction.
    bool begin(bool readOnlySnapshot = false);
    bool commit();
    void rollback();
    // NULL values are empty optionals. Nothing when the statement failed (see failure()).
    std::optional<Rows> exec(std::string const& sql, std::vector<Value> const& parameters = {});
    Failure const& failure() const { return m_failure; }

    // Bytes as a bytea parameter, and a bytea value read back as the bytes it holds.
    static std::string byteaParameter(std::string const& bytes);
    static std::optional<std::string> byteaValue(std::string const& text);
    // Values as one array parameter (text[], uuid[], bigint[] and the like), so that many
    // rows go in one statement through unnest.
    static std::string arrayParameter(std::vector<Value> const& values);

private:
    ServerConnection() = default;
    void noteFailure(std::exception const& e, char const* what);

    // libpqxx's connection and the open transaction, kept out of this header.
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    Failure m_failure;
};

} // namespace Platform
