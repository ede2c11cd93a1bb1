#include "core/ClinicSync.h"

#include "core/AccessBBDD.h"
#include "support/HeldWorker.h"
#include "sync/PgServer.h"
#include "sync/ServerTest.h"
#include "sync/SyncTablet.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using Testing::PgServer;
using Testing::SyncTablet;
using Outcome = ClinicSync::Outcome;

namespace {

class ClinicSyncTest : public Testing::ServerTest {
protected:
    std::string serverCount(std::string const& table) const
    {
        auto out = server.admin("SELECT count(*) FROM marevo." + table);
        out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
        return out;
    }
};

// A drawing run: thirteen values, then the four capture paths.
std::string drawingRun(std::string const& capture)
{
    return "1.5;2.25;0;0;1;1;1;1;1;1;1;1;1;" + capture + ";;;;";
}

} // namespace

TEST_F(ClinicSyncTest, ASecondTabletGetsEveryPatientSessionRunLogAndDrawingOnce)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int ana = a.addPatient("Ana Ruiz", "carpal tunnel");
    int s1 = a.addSession(ana, "D");
    a.addRun(s1, 0, "31;0.27;0.31;1;");
    a.addRun(s1, 0, "29;0.25;0.33;1;");
    int s2 = a.addSession(ana, "I", "09/03/2026 11:00");
    std::string capture = a.folder() + "/Ana_Ruiz_2_M.png_11-2-3";
    Testing::writeFile(capture, std::string("\x89PNG drawing bytes", 18));
    a.addRun(s2, 4, drawingRun(capture));
    // A run's touch log and quality flags ride with it.
    a.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) SELECT rowid, 0, 'down', 100.5, 200, 0 FROM "
           "Ejercicio WHERE resultados = '31;0.27;0.31;1;'");
    a.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) SELECT rowid, 0, 'up', 101, 201.25, 87 FROM "
           "Ejercicio WHERE resultados = '31;0.27;0.31;1;'");
    a.exec(
        "INSERT INTO RunQuality(run, stalledFrames, longestStallMs, density, densitySource, ignoredTouches, "
        "fingertips) SELECT rowid, 1, 62.5, 210.1629, 'chosen', 2, NULL FROM Ejercicio WHERE resultados = "
        "'31;0.27;0.31;1;'");

    auto first = a.sync();
    ASSERT_EQ(first.outcome, Outcome::Done) << first.message;
    // 1 patient, 2 sessions, 3 runs, 1 drawing.
    EXPECT_EQ(first.pushed.patients, 1);
    EXPECT_EQ(first.pushed.sessions, 2);
    EXPECT_EQ(first.pushed.runs, 3);
    EXPECT_EQ(first.pushed.captures, 1);
    auto second = b.sync();
    ASSERT_EQ(second.outcome, Outcome::Done) << second.message;
    EXPECT_EQ(second.pulled.patients, 1);
    EXPECT_EQ(second.pulled.sessions, 2);
    EXPECT_EQ(second.pulled.runs, 3);

    EXPECT_EQ(b.rows("SELECT nombre, patologia, activo, actualizado FROM User"),
        (std::vector<std::vector<std::string>> { { "Ana Ruiz", "carpal tunnel", "1", "1" } }));
    EXPECT_EQ(b.rows("SELECT brazo, fecha, finalizado, pathCSV, actualizado FROM Sesion ORDER BY fecha"),
        (std::vector<std::vector<std::string>> {
            { "D", "02/03/2026 10:15", "1", "NULL", "1" }, { "I", "09/03/2026 11:00", "1", "NULL", "1" } }));
    EXPECT_EQ(
        b.one("SELECT group_concat(resultados, '|') FROM (SELECT resultados FROM Ejercicio WHERE idEjercicio "
              "= 0 ORDER BY resultados)"),
        "29;0.25;0.33;1;|31;0.27;0.31;1;");
    // The drawing is in b's own folder, where b's results string points.
    std::string pulledCapture = b.folder() + "/Ana_Ruiz_2_M.png_11-2-3";
    EXPECT_EQ(b.one("SELECT resultados FROM Ejercicio WHERE idEjercicio = 4"), drawingRun(pulledCapture));
    EXPECT_EQ(Testing::readFile(pulledCapture), std::string("\x89PNG drawing bytes", 18));
    EXPECT_EQ(
        b.rows("SELECT t.finger, t.phase, t.x, t.y, t.t, t.pressure FROM TouchEvent t JOIN Ejercicio e ON "
               "e.rowid = t.run WHERE e.resultados = '31;0.27;0.31;1;' ORDER BY t.t"),
        (std::vector<std::vector<std::string>> { { "0", "down", "100.5", "200.0", "0.0", "NULL" },
            { "0", "up", "101.0", "201.25", "87.0", "NULL" } }));

    EXPECT_EQ(
        b.rows("SELECT q.stalledFrames, q.longestStallMs, q.density, q.densitySource, q.ignoredTouches, "
               "q.fingertips FROM RunQuality q JOIN Ejercicio e ON e.rowid = q.run"),
        (std::vector<std::vector<std::string>> { { "1", "62.5", "210.1629", "chosen", "2", "NULL" } }));

    // Syncing again, on either side and in any order, doubles nothing.
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    for (auto* t : { &a, &b }) {
        EXPECT_EQ(t->one("SELECT count(*) FROM User"), "1");
        EXPECT_EQ(t->one("SELECT count(*) FROM Sesion"), "2");
        EXPECT_EQ(t->one("SELECT count(*) FROM Ejercicio"), "3");
        EXPECT_EQ(t->one("SELECT count(*) FROM TouchEvent"), "2");
        EXPECT_EQ(t->one("SELECT count(*) FROM Ejercicio WHERE actualizado IS NOT 1"), "0");
    }
    EXPECT_EQ(serverCount("patient"), "1");
    EXPECT_EQ(serverCount("session"), "2");
    EXPECT_EQ(serverCount("run"), "3");
    // Every row keeps the name of the tablet that made it.
    EXPECT_EQ(b.one("SELECT group_concat(DISTINCT tablet) FROM SyncRow"), "tablet-a");
}

TEST_F(ClinicSyncTest, ThreeTabletsInEveryOrderEndWithEverySessionOnce)
{
    std::vector<std::vector<int>> orders { { 0, 1, 2 }, { 2, 1, 0 }, { 1, 2, 0 } };
    for (auto const& order : orders) {
        server.admin("DROP SCHEMA marevo CASCADE; CREATE SCHEMA marevo AUTHORIZATION marevo_tablet");
        std::vector<std::unique_ptr<SyncTablet>> tablets;
        for (int i = 0; i < 3; ++i) {
            tablets.push_back(std::make_unique<SyncTablet>("tablet-" + std::to_string(i), server));
            int p = tablets[i]->addPatient("Patient of " + std::to_string(i));
            for (int s = 0; s < 2; ++s)
                tablets[i]->addRun(tablets[i]->addSession(p), 0, std::to_string(10 * i + s) + ";0.2;0.3;1;");
        }
        // Two rounds: after them each tablet has seen what every other pushed.
        for (int round = 0; round < 2; ++round) {
            for (int i : order)
                ASSERT_EQ(tablets[i]->sync().outcome, Outcome::Done);
        }
        for (auto& t : tablets) {
            // 3 tablets x 1 patient, x 2 sessions, x 1 run each.
            EXPECT_EQ(t->one("SELECT count(*) FROM User"), "3");
            EXPECT_EQ(t->one("SELECT count(*) FROM Sesion"), "6");
            EXPECT_EQ(t->one("SELECT count(*) FROM Ejercicio"), "6");
            EXPECT_EQ(
                t->one("SELECT group_concat(resultados, '|') FROM (SELECT resultados FROM Ejercicio ORDER BY "
                       "CAST(resultados AS INTEGER))"),
                "0;0.2;0.3;1;|1;0.2;0.3;1;|10;0.2;0.3;1;|11;0.2;0.3;1;|20;0.2;0.3;1;|21;0.2;0.3;1;");
            // Each run hangs from the session of its own patient: run 10 i + s is patient i's.
            EXPECT_EQ(
                t->one(
                    "SELECT count(*) FROM Ejercicio e JOIN Sesion s ON s.idSesion = e.idSesion JOIN User u "
                    "ON u.idUser = s.idUser WHERE u.nombre <> 'Patient of ' || (CAST(e.resultados AS "
                    "INTEGER) / 10)"),
                "0");
        }
        EXPECT_EQ(serverCount("session"), "6");
    }
}

TEST_F(ClinicSyncTest, TheSameNameOnTwoTabletsKeepsBothAndNumbersTheSecond)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server), c("tablet-c", server);
    a.addPatient("Ana", "first");
    b.addPatient("Ana", "second");
    c.addPatient("Ana", "third");
    c.addPatient("Ana (2)", "fourth");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    auto renamed = b.sync();
    ASSERT_EQ(renamed.outcome, Outcome::Done);
    EXPECT_EQ(renamed.renamed, 1);
    // c holds "Ana (2)" itself, so its "Ana" takes the lowest number free on the server and
    // on c: 3. Its own "Ana (2)" then meets b's on the server and becomes "Ana (2) (2)".
    ASSERT_EQ(c.sync().outcome, Outcome::Done);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    std::vector<std::vector<std::string>> everyone { { "Ana", "first" }, { "Ana (2)", "second" },
        { "Ana (2) (2)", "fourth" }, { "Ana (3)", "third" } };
    for (auto* t : { &a, &b, &c })
        EXPECT_EQ(t->rows("SELECT nombre, patologia FROM User ORDER BY nombre"), everyone) << t->name;
    // The patient list of every tablet names both patients of each clash.
    auto status = ClinicSync::readStatus(
        *std::make_unique<SQLite::Database>(AccessBBDD::pathIn(a.folder()), SQLite::OPEN_READWRITE));
    std::vector<std::pair<std::string, std::string>> clashes { { "Ana", "Ana (2)" }, { "Ana", "Ana (3)" },
        { "Ana (2)", "Ana (2) (2)" } };
    EXPECT_EQ(status.renames, clashes);
}

TEST_F(ClinicSyncTest, TheLaterEditWinsAndTheEarlierIsKeptInTheHistory)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int onA = a.addPatient("Luis", "stroke");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    int onB = std::stoi(b.one("SELECT idUser FROM User"));
    // Edited on both tablets between syncs; b's edit is the later one, yet a pushes last.
    AccessBBDD(a.folder())
        .UpdateUser("Luis", "3/4/1961", 1, "stroke, left hand", "", "03/02/2026 10:00", 1, 0, onA);
    a.exec("UPDATE SyncRow SET editedAt = 9000000001000 WHERE kind = 'User'");
    AccessBBDD(b.folder())
        .UpdateUser("Luis", "3/4/1961", 1, "stroke, right hand", "", "03/02/2026 11:00", 1, 0, onB);
    b.exec("UPDATE SyncRow SET editedAt = 9000000002000 WHERE kind = 'User'");
    EXPECT_EQ(a.one("SELECT actualizado FROM User"), "0");
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    for (auto* t : { &a, &b })
        EXPECT_EQ(t->one("SELECT patologia FROM User"), "stroke, right hand") << t->name;
    // b's push replaced the version a made first; a's later push was the earlier edit.
    EXPECT_EQ(server.admin("SELECT patologia || ' by ' || edited_by FROM marevo.patient_history ORDER BY id"),
        "stroke by tablet-a\nstroke, left hand by tablet-a\n");
    EXPECT_EQ(server.admin("SELECT edited_at FROM marevo.patient_history ORDER BY id DESC LIMIT 1"),
        "9000000001000\n");
}

TEST_F(ClinicSyncTest, ADeactivatedOrDeletedPatientIsSoOnEveryTablet)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int kept = a.addPatient("Kept");
    int gone = a.addPatient("Gone");
    a.addRun(a.addSession(gone), 0, "12;0.2;0.3;1;");
    a.addPatient("Resting");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "1");
    a.exec("UPDATE User SET activo = 0 WHERE nombre = 'Resting'");
    ASSERT_TRUE(AccessBBDD(a.folder()).BorrarUsuario(gone));
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    EXPECT_EQ(b.rows("SELECT nombre, activo FROM User ORDER BY nombre"),
        (std::vector<std::vector<std::string>> { { "Kept", "1" }, { "Resting", "0" } }));
    EXPECT_EQ(b.one("SELECT count(*) FROM Sesion"), "0");
    EXPECT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "0");
    EXPECT_EQ(server.admin("SELECT nombre FROM marevo.patient WHERE deleted"), "Gone\n");
    (void)kept;
}

TEST_F(ClinicSyncTest, ASavedRunDeletedAloneOnTheHubGoesOnEveryTabletAndTheOthersStay)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int s1 = a.addSession(a.addPatient("Marta"));
    {
        // Each run stored with a touch log of its own: run n's finger n touches at 0, 1 and
        // 2 ms (two steps of a hundred rows and a rest for the last).
        AccessBBDD tablet(a.folder());
        int finger = 0;
        for (std::string resultados : { "10;1;", "14;1;", "6;1;" }) {
            TouchLog log;
            size_t events = finger == 2 ? 203 : 3;
            for (size_t i = 0; i < events; ++i)
                log.samples.push_back(
                    { finger, i ? TouchSample::Phase::Move : TouchSample::Phase::Down, 10, 20, double(i) });
            ASSERT_GT(tablet.createEjercicio(Ejercicio(0, s1, resultados), 0, &log), 0);
            ++finger;
        }
    }
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "3");
    auto logOn = [](SyncTablet const& t, std::string const& resultados) {
        auto run = std::stoll(t.one("SELECT rowid FROM Ejercicio WHERE resultados = '" + resultados + "'"));
        std::string out;
        for (auto const& s : AccessBBDD(t.folder()).selectTouchLog(run).value_or(std::vector<TouchSample> {}))
            out += std::to_string(s.finger) + (s.phase == TouchSample::Phase::Down ? "d" : "m");
        return out;
    };
    EXPECT_EQ(logOn(b, "10;1;"), "0d0m0m");
    EXPECT_EQ(logOn(b, "14;1;"), "1d1m1m");
    EXPECT_EQ(
        logOn(b, "6;1;"), "2d" + [] {
            std::string moves;
            for (int i = 1; i < 203; ++i)
                moves += "2m";
            return moves;
        }());
    EXPECT_EQ(b.one("SELECT count(*) FROM TouchEventSpan"), "3") << "the pulled rows have their ranges";
    long long middle = std::stoll(a.one("SELECT rowid FROM Ejercicio WHERE resultados = '14;1;'"));
    ASSERT_TRUE(AccessBBDD(a.folder()).deleteEjercicio(s1, middle));
    auto pushed = a.sync();
    ASSERT_EQ(pushed.outcome, Outcome::Done);
    EXPECT_EQ(pushed.pushed.deletions, 1);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    EXPECT_EQ(b.rows("SELECT resultados FROM Ejercicio ORDER BY rowid"),
        (std::vector<std::vector<std::string>> { { "10;1;" }, { "6;1;" } }));
    EXPECT_EQ(server.admin("SELECT resultados FROM marevo.run WHERE deleted"), "14;1;\n");
    // Its log went with it, and the others' stayed: 3 + 203 rows of fingers 0 and 2.
    for (auto* t : { &a, &b })
        EXPECT_EQ(t->rows("SELECT finger, count(*) FROM TouchEvent GROUP BY finger"),
            (std::vector<std::vector<std::string>> { { "0", "3" }, { "2", "203" } }));
    EXPECT_EQ(logOn(b, "10;1;"), "0d0m0m");
}

TEST_F(
    ClinicSyncTest, ARecentlyDeletedPatientWaitsOnEveryTabletFromItsDeletionAndIsRestoredOrPurgedEverywhere)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int ana = a.addPatient("Ana");
    a.addRun(a.addSession(ana), 0, "12;1;");
    a.addPatient("Kept");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    int64_t const moment = 1798200000000LL; // 25/12/2026 12:00 UTC
    ASSERT_TRUE(AccessBBDD(a.folder()).deactivateUser(ana, moment));
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);

    // On b it waits as on a: off the list, every row kept, from the edit that deleted it.
    int anaEnB = std::stoi(b.one("SELECT idUser FROM User WHERE nombre = 'Ana'"));
    EXPECT_EQ(b.one("SELECT activo FROM User WHERE idUser = " + std::to_string(anaEnB)), "0");
    EXPECT_EQ(b.one("SELECT deletedAt FROM PatientDeleted WHERE idUser = " + std::to_string(anaEnB)),
        a.one("SELECT editedAt FROM SyncRow WHERE kind = 'User' AND localId = " + std::to_string(ana)));
    {
        AccessBBDD db(b.folder());
        EXPECT_EQ(db.listarUsuarios().size(), 1u);
        auto borrados = db.listDeletedUsers();
        ASSERT_EQ(borrados.size(), 1u);
        EXPECT_EQ(borrados[0].sesiones, 1);
        EXPECT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "1");
        // Restored on b: listed again on both.
        ASSERT_TRUE(db.restoreUser(anaEnB));
    }
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    EXPECT_EQ(a.one("SELECT activo FROM User WHERE idUser = " + std::to_string(ana)), "1");
    EXPECT_EQ(a.one("SELECT count(*) FROM PatientDeleted"), "0");
    EXPECT_EQ(AccessBBDD(a.folder()).listarUsuarios().size(), 2u);

    // Deleted again on a, and thirty days later purged there: gone on b too.
    ASSERT_TRUE(AccessBBDD(a.folder()).deactivateUser(ana, moment));
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    EXPECT_EQ(b.one("SELECT activo FROM User WHERE idUser = " + std::to_string(anaEnB)), "0");
    EXPECT_EQ(
        AccessBBDD::purgeDeletedUsers(a.folder() + "/dudodacionManos.db", moment + AccessBBDD::keptDeletedMs),
        1);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    EXPECT_EQ(b.rows("SELECT nombre FROM User"), (std::vector<std::vector<std::string>> { { "Kept" } }));
    EXPECT_EQ(b.one("SELECT count(*) FROM Sesion"), "0");
    EXPECT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "0");
    EXPECT_EQ(b.one("SELECT count(*) FROM PatientDeleted"), "0");
    EXPECT_EQ(server.admin("SELECT nombre FROM marevo.patient WHERE deleted"), "Ana\n");
}

TEST_F(ClinicSyncTest, ThePatientsAffectedArmFollowsThePatientAndTheLaterChangeWins)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    a.addPatient("Luis");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    // Marked on a after its first sync, so that the triggers note the change.
    a.exec("INSERT OR REPLACE INTO PatientAffectedArm(idUser, brazo) VALUES (1, 'I')");
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    EXPECT_EQ(b.one("SELECT brazo FROM PatientAffectedArm"), "I");
    // Back to automatic on b, later than a's mark: a loses its mark too.
    b.exec("DELETE FROM PatientAffectedArm");
    ASSERT_EQ(b.sync().outcome, Outcome::Done);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    EXPECT_EQ(a.one("SELECT count(*) FROM PatientAffectedArm"), "0");
    EXPECT_EQ(server.admin("SELECT coalesce(value, 'automatic') FROM marevo.patient_setting"), "automatic\n");
}

// A run the hub accepts is written on the worker, on a connection of its own: the sync's
// triggers mark it there as on any connection, and it goes to the other tablets with its log.
TEST_F(ClinicSyncTest, ARunWrittenOnTheWorkerGoesToEveryTabletWithItsTouchLog)
{
    SyncTablet a("tablet-a", server), b("tablet-b", server);
    int ana = a.addPatient("Ana Ruiz");
    int sesion = a.addSession(ana);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    {
        AccessBBDD db(a.folder());
        Testing::HeldWorker worker;
        db.setBackgroundRunner(worker.runner());
        auto log = std::make_shared<TouchLog>();
        log->samples
            = { { 0, TouchSample::Phase::Down, 300, 400, 12 }, { 0, TouchSample::Phase::Up, 300, 400, 95 } };
        long long run = 0;
        ASSERT_TRUE(db.createEjercicioInBackground(Ejercicio(0, sesion, "31;0.27;0.31;1;"), 0, log, false,
            [&run](long long stored, bool) { run = stored; }));
        worker.finish(0);
        ASSERT_GT(run, 0);
    }
    auto pushed = a.sync();
    ASSERT_EQ(pushed.outcome, Outcome::Done) << pushed.message;
    EXPECT_EQ(pushed.pushed.runs, 1);
    auto pulled = b.sync();
    ASSERT_EQ(pulled.outcome, Outcome::Done) << pulled.message;
    EXPECT_EQ(pulled.pulled.runs, 1);
    EXPECT_EQ(b.one("SELECT resultados FROM Ejercicio"), "31;0.27;0.31;1;");
    EXPECT_EQ(b.rows("SELECT phase, x, y, t FROM TouchEvent ORDER BY t"),
        (std::vector<std::vector<std::string>> {
            { "down", "300.0", "400.0", "12.0" }, { "up", "300.0", "400.0", "95.0" } }));
}
