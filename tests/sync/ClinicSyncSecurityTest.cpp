#include "core/ClinicSync.h"
#include "platform/services/ServerConnection.h"
#include "sync/PgServer.h"
#include "sync/ServerTest.h"
#include "sync/SyncTablet.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Testing::PgServer;
using Testing::SyncTablet;
using Outcome = ClinicSync::Outcome;

namespace {

class ClinicSyncSecurityTest : public Testing::ServerTest {
protected:
    ClinicSync::Result syncWith(SyncTablet& t, std::string const& extra)
    {
        std::string why;
        auto connection = ClinicSync::connectionString(server.tabletConnection(extra), t.folder(), why);
        EXPECT_TRUE(connection) << why;
        return ClinicSync::run({ t.folder(), connection.value_or(""), t.name, 0 });
    }
};

} // namespace

TEST_F(ClinicSyncSecurityTest, AWrongPasswordIsRefusedWithItsOwnLineAndNeverShown)
{
    SyncTablet a("tablet-a", server);
    a.addPatient("Ana");
    server.writePassfile(a.folder(), "not-the-password-91");
    auto refused = a.sync();
    EXPECT_EQ(refused.outcome, Outcome::Password) << refused.message;
    EXPECT_EQ(refused.message.rfind("the clinic server refused the password: ", 0), 0u) << refused.message;
    EXPECT_EQ(refused.message.find("not-the-password-91"), std::string::npos);
    EXPECT_EQ(Testing::readFile(a.folder() + "/marevo.log").find("not-the-password-91"), std::string::npos);
    // The patient list names it too, with the sessions that wait.
    auto status = ClinicSync::readStatus(a.folder());
    EXPECT_EQ(status.lastOutcome, Outcome::Password);
}

TEST_F(ClinicSyncSecurityTest, AServerCertificateThatDoesNotVerifyIsRefused)
{
    SyncTablet a("tablet-a", server);
    // The certificate is for "localhost"; the tablet dials 127.0.0.1 and checks the name.
    auto mismatch = syncWith(a, "sslmode=verify-full sslrootcert=" + server.certificate());
    EXPECT_EQ(mismatch.outcome, Outcome::Certificate) << mismatch.message;
    EXPECT_EQ(mismatch.message.rfind("the clinic server's certificate does not verify: ", 0), 0u);
    // A root that did not sign it.
    std::string other = a.folder() + "/other-root.crt";
    std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=other -keyout " + a.folder()
        + "/other.key -out " + other + " >/dev/null 2>&1")
                    .c_str());
    auto unsigned_ = syncWith(a, "sslmode=verify-ca sslrootcert=" + other);
    EXPECT_EQ(unsigned_.outcome, Outcome::Certificate) << unsigned_.message;
    // The same server, checked against its own certificate, is trusted.
    auto trusted = syncWith(a, "sslmode=verify-ca sslrootcert=" + server.certificate());
    EXPECT_EQ(trusted.outcome, Outcome::Done) << trusted.message;
}

TEST_F(ClinicSyncSecurityTest, APasswordInTheSettingOrAPassfileOthersMayReadIsRefusedBeforeConnecting)
{
    SyncTablet a("tablet-a", server);
    for (std::string setting : { server.tabletConnection() + " password=" + PgServer::tabletPassword,
             std::string("host=127.0.0.1 PassWord = x"),
             std::string("postgresql://tablet:secret@127.0.0.1/marevo") }) {
        auto refused = ClinicSync::run({ a.folder(), setting, a.name, 0 });
        EXPECT_EQ(refused.outcome, Outcome::Password) << setting;
        EXPECT_EQ(refused.message.find("secret"), std::string::npos);
    }
    EXPECT_FALSE(Platform::ServerConnection::holdsPassword("host=db.local passfile=/x user=tablet"));
    ::chmod((a.folder() + "/clinic.pgpass").c_str(), 0644);
    std::string why;
    EXPECT_FALSE(ClinicSync::connectionString(server.tabletConnection(), a.folder(), why));
    EXPECT_EQ(why,
        "clinic.pgpass in the data folder may be read by others: make it readable by its owner only "
        "(chmod 600)");
}

TEST_F(ClinicSyncSecurityTest, TheTabletsRoleReachesTheSyncTablesAndNothingElse)
{
    SyncTablet a("tablet-a", server);
    a.addPatient("Ana");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    bool ok = false;
    EXPECT_EQ(server.asTablet("SELECT nombre FROM patient", &ok), "Ana\n");
    EXPECT_TRUE(ok);
    server.admin(
        "CREATE TABLE public.clinic_staff (name text); INSERT INTO public.clinic_staff VALUES ('x')");
    for (std::string refused : { "SELECT * FROM public.clinic_staff", "CREATE TABLE public.mine (a int)",
             "SELECT rolpassword FROM pg_authid", "CREATE ROLE intruder", "CREATE DATABASE other" }) {
        server.asTablet(refused, &ok);
        EXPECT_FALSE(ok) << refused;
    }
}

TEST_F(ClinicSyncSecurityTest, AServerWithANewerSchemaIsNeverWrittenInto)
{
    SyncTablet a("tablet-a", server);
    a.addPatient("Ana");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    a.addPatient("Bea");
    server.admin("UPDATE marevo.marevo_schema SET version = 99");
    auto newer = a.sync();
    EXPECT_EQ(newer.outcome, Outcome::NewerSchema);
    EXPECT_EQ(newer.message,
        "the clinic server's schema (version 99) is newer than this program knows (version 1); update Marevo "
        "on "
        "this tablet");
    EXPECT_EQ(server.admin("SELECT count(*) FROM marevo.patient"), "1\n");
    EXPECT_EQ(a.one("SELECT actualizado FROM User WHERE nombre = 'Bea'"), "0");
}
