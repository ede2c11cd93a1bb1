#pragma once

#include <string>

namespace Testing {

// A PostgreSQL server of the test's own: made with initdb in a temporary folder (as the
// unprivileged user "nobody" when the test runs as root), listening on a free port of
// 127.0.0.1 with TLS, set up with the repository's server/setup.sql, and stopped and
// removed with the object. No test needs a server someone else runs.
class PgServer {
public:
    static constexpr char const* tabletPassword = "tablet-secret-7";
    static constexpr char const* adminPassword = "admin-secret-3";

    PgServer();
    ~PgServer();
    PgServer(PgServer const&) = delete;
    PgServer& operator=(PgServer const&) = delete;

    bool ok() const { return m_ok; }
    // Why no server can run on this machine at all, when that is so: a test then skips
    // with the reason instead of failing.
    std::string const& cannotRunHere() const { return m_cannotRunHere; }
    std::string const& failure() const { return m_failure; }
    int port() const { return m_port; }
    std::string const& folder() const { return m_folder; }
    // The server's certificate (self-signed, for "localhost").
    std::string certificate() const { return m_folder + "/server.crt"; }

    // What a tablet sets as clinicServer (no password: it comes from the passfile).
    std::string tabletConnection(std::string const& extra = "sslmode=disable") const;
    // Writes the passfile a tablet's data folder holds, mode 0600.
    void writePassfile(std::string const& dataFolder, std::string const& password = tabletPassword) const;

    // Runs SQL as the superuser on the database "marevo"; the output of psql, or "" and
    // false in ok.
    std::string admin(
        std::string const& sql, bool* ok = nullptr, std::string const& database = "marevo") const;
    // Runs SQL as the tablets' role.
    std::string asTablet(std::string const& sql, bool* ok = nullptr) const;

    // Stops at once, as a crash would, and starts again on the same port.
    bool stopImmediately();
    bool start();

private:
    std::string run(std::string const& command, bool* ok = nullptr) const;
    std::string asServerUser(std::string const& command) const;

    std::string m_folder;
    std::string m_bin;
    int m_port { 0 };
    bool m_ok { false };
    bool m_running { false };
    std::string m_failure;
    std::string m_cannotRunHere;
};

} // namespace Testing
