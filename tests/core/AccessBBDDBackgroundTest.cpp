#include "core/AccessBBDD.h"
#include "support/HeldWorker.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using Check = AccessBBDD::Check;
using OpenState = AccessBBDD::OpenState;
using WriteFailure = AccessBBDD::WriteFailure;
using Testing::HeldWorker;

namespace {

struct Folder {
    Testing::TempDir dir;
    std::string data() const { return dir.path().string(); }
    std::string dbPath() const { return dir.file("dudodacionManos.db"); }
    SQLite::Database raw() const { return SQLite::Database(dbPath(), SQLite::OPEN_READWRITE); }
    int count(std::string const& sql) const { return raw().execAndGet(sql).getInt(); }

    // A file of these patients whose list, and its copy, the last run kept.
    explicit Folder(std::vector<std::string> const& nombres)
    {
        AccessBBDD db(data());
        for (auto const& nombre : nombres)
            db.createUser(nombre, "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
        db.patientIndex();
    }
};

std::vector<std::string> listed(AccessBBDD& db, bool askTheFile)
{
    auto const& index = db.patientIndex(askTheFile);
    std::vector<std::string> names;
    for (size_t i = 0; i < index.size(); ++i)
        names.emplace_back(index.nameAt(i));
    return names;
}

Usuario nuevo(std::string const& nombre)
{
    return Usuario(-1, nombre, 2, "Artrosis", "", "12/3/1984");
}

} // namespace

// The save is written on the worker only, after the deferred check has passed there; the
// patient joins the list, and the list is not read again for this program's own write.
TEST(AccessBBDDBackground, ASaveIsWrittenOnTheWorkerAfterTheCheckAndJoinsTheListAsItIs)
{
    Folder f({ "Ana", "Juan" });
    AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    ASSERT_EQ(listed(db, true), (std::vector<std::string> { "Ana", "Juan" }));
    ASSERT_TRUE(db.integrityPending());
    auto untouched = Testing::readFile(f.dbPath());

    int stored = 0;
    db.savePatientInBackground(nuevo("Bea"), "20/05/2024 09:30", [&](int id) { stored = id; });
    ASSERT_EQ(worker.jobs.size(), 1u);
    EXPECT_EQ(stored, 0) << "answered before the worker ran";
    EXPECT_TRUE(db.backgroundWrites() > 0);
    EXPECT_EQ(Testing::readFile(f.dbPath()), untouched) << "written from this thread";

    worker.finish(0);
    // Ana and Juan are 1 and 2.
    EXPECT_EQ(stored, 3);
    EXPECT_FALSE(db.backgroundWrites() > 0);
    EXPECT_FALSE(db.integrityPending()) << "the worker's check passed";
    EXPECT_EQ(
        f.count("select count(*) from User where nombre = 'Bea' and activo = 1 and patologia = 'Artrosis' "
                "and fechaNacimiento = '12/3/1984' and fecha = '20/05/2024 09:30'"),
        1);
    EXPECT_EQ(f.count("select count(*) from PatientNameOrder where idUser = 3"), 1)
        << "its keys, for the list";
    EXPECT_EQ(listed(db, false), (std::vector<std::string> { "Ana", "Bea", "Juan" }));

    // The worker then compares the file's patients with the list: they match, so the list
    // stays as it is.
    ASSERT_EQ(worker.jobs.size(), 2u);
    worker.finish(1);
    auto generation = db.patientIndex(false).generation();
    EXPECT_EQ(listed(db, true), (std::vector<std::string> { "Ana", "Bea", "Juan" }));
    EXPECT_EQ(db.patientIndex(false).generation(), generation) << "read again for its own write";
    EXPECT_EQ(worker.jobs.size(), 2u);

    // An edit stores over the patient and renames it in the list.
    Usuario bea(3, "Beatriz", 2, "Artrosis", "", "12/3/1984");
    db.savePatientInBackground(bea, "21/05/2024 10:00", [&](int id) { stored = id; });
    worker.finish(2);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(f.count("select count(*) from User"), 3);
    EXPECT_EQ(listed(db, false), (std::vector<std::string> { "Ana", "Beatriz", "Juan" }));
}

// Another program that adds a patient while this one saves is not taken for the save: the
// comparison on the worker finds the difference and the list is read again with both.
TEST(AccessBBDDBackground, AnotherProgramsPatientStoredDuringASaveIsListedToo)
{
    Folder f({ "Ana", "Juan" });
    AccessBBDD db(f.data());
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    ASSERT_EQ(listed(db, true).size(), 2u);
    int stored = 0;
    db.savePatientInBackground(nuevo("Bea"), "20/05/2024 09:30", [&](int id) { stored = id; });
    std::thread(worker.jobs.at(0).first).join();
    f.raw().exec("insert into User (nombre, activo) values ('Carmen', 1)");
    worker.jobs.at(0).second();
    EXPECT_GT(stored, 0);
    ASSERT_EQ(worker.jobs.size(), 2u);
    worker.finish(1);
    listed(db, true);
    for (size_t job = 2; job < worker.jobs.size(); ++job)
        worker.finish(job);
    EXPECT_EQ(listed(db, false), (std::vector<std::string> { "Ana", "Bea", "Carmen", "Juan" }));
}

// Damage the worker's check finds closes the file as damaged, as it does at start, with
// nothing written into it, and the save says it could not store the patient.
TEST(AccessBBDDBackground, DamageFoundByTheWorkerClosesTheFileAsDamagedAndStoresNothing)
{
    Folder f({ "Ana", "Juan" });
    AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    ASSERT_TRUE(db.integrityPending());
    int stored = 0;
    db.savePatientInBackground(nuevo("Bea"), "20/05/2024 09:30", [&](int id) { stored = id; });
    // Another program scribbles over the pages after the first one before the check runs.
    auto bytes = Testing::readFile(f.dbPath());
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    Testing::writeFile(f.dbPath(), bytes);
    worker.finish(0);
    EXPECT_EQ(stored, -1);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
    EXPECT_EQ(db.openState(), OpenState::Damaged);
    EXPECT_EQ(Testing::readFile(f.dbPath()), bytes);
    ASSERT_FALSE(db.damagedCopy().empty());
    EXPECT_EQ(Testing::readFile(db.damagedCopy()), bytes);
    EXPECT_TRUE(db.patientIndex().empty());
}

// Nothing of the list's start is written in a frame: without the copy of the list the file
// keeps, even a small list is made on the worker; a list of backgroundFrom patients or more
// is read there whole, copy included; a small list whose copy holds is taken at once; and
// another program's change is read again on the worker while the list shows what it had.
TEST(AccessBBDDBackground, TheListStartWritesNothingInTheFrameAndReadsALargeListOnTheWorker)
{
    Folder f({ "Ana", "Juan", "Bea" });
    std::vector<std::string> const todos { "Ana", "Bea", "Juan" };
    {
        AccessBBDD db(f.data());
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner());
        EXPECT_EQ(listed(db, true), todos);
        EXPECT_TRUE(worker.jobs.empty());
    }
    {
        // Three patients are a large list here.
        AccessBBDD db(f.data());
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner(), 3);
        EXPECT_TRUE(db.patientIndex().empty());
        EXPECT_TRUE(db.patientIndexBuildingFromCopy());
        ASSERT_EQ(worker.jobs.size(), 1u);
        worker.finish(0);
        EXPECT_EQ(listed(db, false), todos);
    }
    f.raw().exec("drop table PatientListCopy");
    AccessBBDD db(f.data());
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    auto untouched = Testing::readFile(f.dbPath());
    EXPECT_TRUE(db.patientIndex().empty());
    EXPECT_TRUE(db.patientIndexBuilding());
    EXPECT_FALSE(db.patientIndexBuildingFromCopy());
    EXPECT_EQ(Testing::readFile(f.dbPath()), untouched) << "written in the frame";
    ASSERT_EQ(worker.jobs.size(), 1u);
    worker.finish(0);
    EXPECT_EQ(listed(db, false), todos);
    EXPECT_EQ(f.count("select count(*) from PatientListCopy"), 1) << "the worker keeps the copy";
    // Its own writes are not taken for another program's: the comparison that follows
    // finds the patients the list has, and the list is not read again.
    ASSERT_EQ(worker.jobs.size(), 2u);
    worker.finish(1);
    EXPECT_EQ(listed(db, true), todos);
    EXPECT_EQ(worker.jobs.size(), 2u);

    f.raw().exec("update User set nombre = 'Beatriz' where nombre = 'Bea'");
    EXPECT_EQ(listed(db, true), todos);
    ASSERT_EQ(worker.jobs.size(), 3u);
    worker.finish(2);
    EXPECT_EQ(listed(db, false), (std::vector<std::string> { "Ana", "Beatriz", "Juan" }));
}

// Another connection holds the file's write lock when the save reaches it (the clinic
// sync's transaction, another program's): the save waits for it, as a save on this thread
// waited, instead of failing at once after reading the names.
TEST(AccessBBDDBackground, ASaveWaitsForAnotherConnectionsWriteLock)
{
    Folder f({ "Ana" });
    AccessBBDD db(f.data());
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    int stored = 0;
    db.savePatientInBackground(nuevo("Bea"), "20/05/2024 09:30", [&](int id) { stored = id; });
    ASSERT_EQ(worker.jobs.size(), 1u);

    SQLite::Database other = f.raw();
    other.exec("BEGIN IMMEDIATE");
    // Let go well inside the busy timeout of 3 s.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    worker.finish(0);
    release.join();
    // Ana is 1.
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::None);
    EXPECT_EQ(f.count("select count(*) from User where nombre = 'Bea'"), 1);
}
