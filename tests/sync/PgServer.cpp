#include "sync/PgServer.h"

#include <arpa/inet.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Testing {

namespace {

std::string binFolder()
{
    for (auto const& candidate :
        { "/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin", "/usr/lib/postgresql/17/bin" }) {
        if (std::filesystem::exists(std::string(candidate) + "/initdb"))
            return candidate;
    }
    return {};
}

int freePort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ::close(s);
    return port;
}

std::string shellQuoted(std::string const& text)
{
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

void writeText(std::string const& path, std::string const& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

PgServer::PgServer()
{
    m_bin = binFolder();
    if (m_bin.empty()) {
        m_failure = "no PostgreSQL server binaries (initdb) in /usr/lib/postgresql/*/bin";
        return;
    }
    // PostgreSQL never runs as root, and an unprivileged user can run nothing where the
    // root folder is closed to others (a chroot made in a private temporary folder).
    struct stat root { };
    if (::geteuid() == 0 && ::stat("/", &root) == 0 && !(root.st_mode & S_IXOTH)) {
        m_cannotRunHere = "the root folder is closed to other users (mode "
            + std::to_string((root.st_mode >> 6) & 7) + std::to_string((root.st_mode >> 3) & 7)
            + std::to_string(root.st_mode & 7) + "), so no unprivileged PostgreSQL server can run here";
        m_failure = m_cannotRunHere;
        return;
    }
    char pattern[] = "/tmp/marevo-pg-XXXXXX";
    if (!::mkdtemp(pattern)) {
        m_failure = "no temporary folder";
        return;
    }
    m_folder = pattern;
    ::chmod(m_folder.c_str(), 0755);
    writeText(m_folder + "/admin.pw", adminPassword);
    bool ok = false;
    run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -keyout " + m_folder
            + "/server.key -out " + m_folder + "/server.crt 2>&1",
        &ok);
    if (!ok) {
        m_failure = "openssl could not make the server's certificate";
        return;
    }
    ::chmod((m_folder + "/server.key").c_str(), 0600);
    if (::geteuid() == 0)
        run("chown -R nobody:nogroup " + m_folder);
    std::string out
        = run(asServerUser(m_bin
                  + "/initdb --no-sync -A scram-sha-256 -U postgres -E UTF8 --locale=C.UTF-8 --pwfile="
                  + m_folder + "/admin.pw -D " + m_folder + "/data")
                + " 2>&1",
            &ok);
    if (!ok) {
        m_failure = "initdb failed: " + out;
        return;
    }
    m_port = freePort();
    if (!start()) {
        m_failure = "the server did not start; see " + m_folder + "/server.log";
        return;
    }
    // The passfile of the administrator, for psql.
    writeText(m_folder + "/admin.pgpass",
        "127.0.0.1:" + std::to_string(m_port) + ":*:postgres:" + adminPassword + "\n");
    ::chmod((m_folder + "/admin.pgpass").c_str(), 0600);
    std::string setup = std::filesystem::path(MAREVO_SOURCE_DIR "/server/setup.sql").string();
    out = run("PGPASSFILE=" + m_folder + "/admin.pgpass " + m_bin + "/psql -X -q -h 127.0.0.1 -p "
            + std::to_string(m_port) + " -U postgres -d postgres -v ON_ERROR_STOP=1 -v password="
            + shellQuoted(std::string("'") + tabletPassword + "'") + " -f " + setup + " 2>&1",
        &ok);
    if (!ok) {
        m_failure = "server/setup.sql failed: " + out;
        return;
    }
    m_ok = true;
}

PgServer::~PgServer()
{
    if (m_running)
        run(asServerUser(m_bin + "/pg_ctl -D " + m_folder + "/data -m immediate -w stop")
            + " >/dev/null 2>&1");
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

std::string PgServer::asServerUser(std::string const& command) const
{
    if (::geteuid() != 0)
        return command;
    return "runuser -u nobody -- " + command;
}

std::string PgServer::run(std::string const& command, bool* ok) const
{
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (ok)
            *ok = false;
        return output;
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    if (ok)
        *ok = status == 0;
    return output;
}

bool PgServer::start()
{
    bool ok = false;
    std::string options = "-p " + std::to_string(m_port) + " -k " + m_folder
        + " -c listen_addresses=127.0.0.1 -c fsync=off -c ssl=on -c ssl_cert_file=" + m_folder
        + "/server.crt -c ssl_key_file=" + m_folder + "/server.key";
    run(asServerUser(m_bin + "/pg_ctl -D " + m_folder + "/data -l " + m_folder + "/server.log -w -t 30 -o "
            + shellQuoted(options) + " start")
            + " >/dev/null 2>&1",
        &ok);
    m_running = ok;
    return ok;
}

bool PgServer::stopImmediately()
{
    bool ok = false;
    run(asServerUser(m_bin + "/pg_ctl -D " + m_folder + "/data -m immediate -w stop") + " >/dev/null 2>&1",
        &ok);
    if (ok)
        m_running = false;
    return ok;
}

std::string PgServer::tabletConnection(std::string const& extra) const
{
    return "host=127.0.0.1 port=" + std::to_string(m_port) + " dbname=marevo user=marevo_tablet " + extra;
}

void PgServer::writePassfile(std::string const& dataFolder, std::string const& password) const
{
    std::string path = dataFolder + "/clinic.pgpass";
    writeText(path, "127.0.0.1:" + std::to_string(m_port) + ":marevo:marevo_tablet:" + password + "\n");
    ::chmod(path.c_str(), 0600);
}

std::string PgServer::admin(std::string const& sql, bool* ok, std::string const& database) const
{
    return run("PGPASSFILE=" + m_folder + "/admin.pgpass " + m_bin + "/psql -X -q -A -t -h 127.0.0.1 -p "
            + std::to_string(m_port) + " -U postgres -d " + database + " -v ON_ERROR_STOP=1 -c "
            + shellQuoted(sql) + " 2>&1",
        ok);
}

std::string PgServer::asTablet(std::string const& sql, bool* ok) const
{
    std::string pass = m_folder + "/tablet.pgpass";
    writeText(pass, "127.0.0.1:" + std::to_string(m_port) + ":*:marevo_tablet:" + tabletPassword + "\n");
    ::chmod(pass.c_str(), 0600);
    return run("PGPASSFILE=" + pass + " " + m_bin + "/psql -X -q -A -t -h 127.0.0.1 -p "
            + std::to_string(m_port) + " -U marevo_tablet -d marevo -v ON_ERROR_STOP=1 -c " + shellQuoted(sql)
            + " 2>&1",
        ok);
}

} // namespace Testing
