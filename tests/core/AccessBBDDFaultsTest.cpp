/*
 * Drives AccessBBDD through trouble around its SQLite file: locks held elsewhere, two processes
 * writing together, a disk that is read-only or full, files cut or overwritten, and tables that
 * lack parts. The class under test makes the database in a temporary folder, and a raw connection
 * or a plain file write then brings the trouble about. Its open state, last write failure, log and
 * lists tell what it noticed, while raw queries and byte comparisons tell what the file holds.
 * Where a file is prepared first, an inner block closes that connection before the trouble starts,
 * and log capture begins before the opening to be judged.
 */
#include "core/AccessBBDD.h"
#include "core/Ejercicio.h"
#include "core/EsquemaBBDD.h"
#include "platform/services/Log.h"
#include "support/SmallMount.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using OpenState = AccessBBDD::OpenState;
using WriteFailure = AccessBBDD::WriteFailure;

namespace {

// Gives a test a folder of its own. The file name has to match the one AccessBBDD uses inside the
// folder it is given, or the raw connection would look at another file.
struct Folder {
    Testing::TempDir dir;
    std::string data() const { return dir.path().string(); }
    std::string dbPath() const { return dir.file("dudodacionManos.db"); }
    // Opened without the create flag, so this throws when AccessBBDD has not made the file yet
    // instead of leaving an empty one behind.
    SQLite::Database raw() const { return SQLite::Database(dbPath(), SQLite::OPEN_READWRITE); }
    // Goes through a new connection on every call, so it counts what has been committed to the
    // file and nothing that another connection still holds in a transaction.
    int count(std::string const& sql) const { return raw().execAndGet(sql).getInt(); }
};

// Everything but the name is fixed, so two calls can differ in their outcome only by the name or
// by the state of the file. Gives the new id, above 0, or -1 on failure.
int addUser(AccessBBDD& db, std::string const& nombre)
{
    return db.createUser(nombre, "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
}

// A set makes the comparison independent of the list's order. It also folds equal names into one,
// so a test that looks for duplicates has to count rows as well.
std::set<std::string> namesListed(AccessBBDD& db)
{
    std::set<std::string> names;
    for (auto const& u : db.listarUsuarios())
        names.insert(u.nombre);
    return names;
}

} // namespace

TEST(AccessBBDDFaults, ALockHeldForAMomentAtStartUpIsWaitedFor)
{
    Folder f;
    {
        AccessBBDD db(f.data());
        addUser(db, "Ana");
        addUser(db, "Juan");
    }
    auto holder = f.raw();
    // An exclusive transaction keeps other connections from reading as well as writing, so even
    // the first read of an opening has to wait for it.
    holder.exec("BEGIN EXCLUSIVE");
    // The lock ends after 300 ms, far inside the 20000 ms that the opening below may wait. Between
    // here and the join only this thread uses the holder connection.
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.exec("COMMIT");
    });
    AccessBBDD db(f.data(), 20000);
    // Joined before the expectations, as a std::thread destroyed while still joinable ends the
    // program, and the holder must outlive the thread that commits on it.
    release.join();
    EXPECT_EQ(db.openState(), OpenState::Open);
    EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana", "Juan" }));
}

TEST(AccessBBDDFaults, ALockThatOutlastsTheTimeoutIsReportedAndTheFileOpensOnceItEnds)
{
    Folder f;
    {
        AccessBBDD db(f.data());
        addUser(db, "Ana");
    }
    auto holder = f.raw();
    holder.exec("BEGIN EXCLUSIVE");
    Platform::Log::beginCapture();
    // The lock is held by this same thread, so it cannot end during the 50 ms wait: the busy
    // outcome does not depend on timing.
    AccessBBDD db(f.data(), 50);
    EXPECT_EQ(db.openState(), OpenState::Busy);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(Platform::Log::contains("in use by another program"));
    EXPECT_EQ(addUser(db, "Juan"), -1);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
    // Still held: trying again changes nothing.
    EXPECT_FALSE(db.reopen());
    EXPECT_EQ(db.openState(), OpenState::Busy);

    holder.exec("COMMIT");
    // The same object recovers once the lock is gone. Juan, refused while the file was busy, was
    // not kept for later, so Ana alone is listed.
    EXPECT_TRUE(db.reopen());
    EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana" }));
}

// Another program's lock met while the schema is read is a busy file: told as such, the
// file left as it was, and never taken for an older schema to be brought up to date.
TEST(AccessBBDDFaults, ALockMetAtTheSchemaReadIsToldBusyAndNeverTakenForAnOlderSchema)
{
    using Check = AccessBBDD::Check;
    Folder f;
    {
        AccessBBDD db(f.data());
        addUser(db, "Ana");
    }
    auto sound = Testing::readFile(f.dbPath());
    auto holder = f.raw();
    holder.exec("BEGIN EXCLUSIVE");
    {
        SQLite::Database reader(f.dbPath(), SQLite::OPEN_READWRITE, 50);
        // Turns the outcome of a read into an SQLite code: the exception's own code, or SQLITE_OK
        // when nothing was thrown, so that a read which quietly returns a value fails the
        // comparison.
        auto codeOf = [](auto&& read) {
            try {
                read();
            } catch (SQLite::Exception const& e) {
                return e.getErrorCode();
            }
            return SQLITE_OK;
        };
        // Both reads must throw on a lock. Were they to return a value instead, such as a version
        // of 0 or "not complete", the caller could not tell a busy file from one that needs
        // upgrading.
        EXPECT_EQ(codeOf([&] { EsquemaBBDD::readVersion(reader); }), SQLITE_BUSY);
        EXPECT_EQ(codeOf([&] { EsquemaBBDD::isComplete(reader); }), SQLITE_BUSY);
    }
    // Left for later, the integrity check is not there to meet the lock first: the schema
    // read is the first read.
    for (auto check : { Check::AtOpen, Check::Deferred }) {
        SCOPED_TRACE(check == Check::AtOpen ? "checked at opening" : "check deferred");
        Platform::Log::beginCapture();
        AccessBBDD db(f.data(), 50, check);
        EXPECT_EQ(db.openState(), OpenState::Busy);
        EXPECT_TRUE(Platform::Log::contains("in use by another program"));
        EXPECT_FALSE(Platform::Log::contains("brought to version"));
    }
    holder.exec("ROLLBACK");
    // Compared byte for byte after the lock is released, which would show even a write that leaves
    // the rows as they were.
    EXPECT_EQ(Testing::readFile(f.dbPath()), sound);

    Platform::Log::beginCapture();
    // The counterpart of the loop: with the lock gone, the same timeout and the same deferred
    // check open the file normally, so the lock alone made the difference.
    AccessBBDD db(f.data(), 50, Check::Deferred);
    EXPECT_EQ(db.openState(), OpenState::Open);
    EXPECT_FALSE(Platform::Log::contains("brought to version"));
    EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana" }));
}

TEST(AccessBBDDFaults, TwoProgramsSavingIntoOneFolderKeepEveryPatientOnce)
{
    Folder f;
    {
        // The schema is made and the connection closed before the fork. Neither process then has
        // to create tables, and no SQLite connection is carried into the child, which SQLite does
        // not allow.
        AccessBBDD create(f.data());
    }
    constexpr int each = 40;
    // A loaded machine may hold the other program's commit for longer than the usual
    // timeout, which would rightly be told as a busy file; here both programs wait, so
    // that what is tested is that no patient is lost or stored twice.
    constexpr int patientMs = 60000;
    // Opens its connection inside the call, so the child that runs it after the fork has one of
    // its own. Returns how many of the 40 names got an id above 0.
    auto save = [&f](char const* prefix) {
        AccessBBDD db(f.data(), patientMs);
        int stored = 0;
        for (int i = 0; i < each; ++i)
            stored += addUser(db, prefix + std::to_string(i)) > 0;
        return stored;
    };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code alone, 0 when all 40 were stored. It leaves with
    // _exit, which runs no destructors, so its copies of the parent's objects are not torn down a
    // second time.
    if (child == 0)
        _exit(save("Second ") == each ? 0 : 1);
    // Both programs also read the list while the other writes.
    AccessBBDD reader(f.data(), patientMs);
    int stored = 0;
    {
        AccessBBDD db(f.data(), patientMs);
        for (int i = 0; i < each; ++i) {
            stored += addUser(db, "First " + std::to_string(i)) > 0;
            reader.patientIndex();
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code means something only after a normal exit; a child ended by a signal is caught
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(stored, each);
    // Two programs with 40 patients each give 80. A lost patient would lower both counts, while
    // one stored twice would make the total exceed the number of distinct names.
    EXPECT_EQ(f.count("select count(*) from User"), 2 * each);
    EXPECT_EQ(f.count("select count(distinct nombre) from User"), 2 * each);
    EXPECT_EQ(namesListed(reader).size(), 2u * each);
    EXPECT_EQ(reader.patientIndex().size(), 2u * each);
}

TEST(AccessBBDDFaults, ADuplicateNameAndAStorageFailureAreToldApart)
{
    Folder f;
    AccessBBDD db(f.data());
    ASSERT_GT(addUser(db, "Ana López"), 0);
    int juan = addUser(db, "Juan");
    ASSERT_GT(juan, 0);
    struct Case {
        char const* what;
        std::string nombre;
    };
    // Apart from the first, these differ in bytes from "Ana López" but look the same on screen, so
    // a plain byte comparison, as the column's UNIQUE makes, would let them in as new patients.
    Case const lookalikes[] = {
        { "the same", "Ana López" },
        { "a trailing blank", "Ana López " },
        { "a no-break space", "Ana\u00a0López" },
        { "a combining accent", "Ana Lo\u0301pez" },
        { "a zero-width space", "Ana L\u200bópez" },
    };
    for (auto const& c : lookalikes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addUser(db, c.nombre), -1);
        EXPECT_EQ(db.lastWriteFailure(), WriteFailure::DuplicateName);
        // The same names tried as a rename of Juan's row, whose id is the last argument: an edit
        // has to apply the rule that creation does.
        EXPECT_FALSE(db.UpdateUser(c.nombre, "", 1, "", "", "", 1, 0, juan));
        EXPECT_EQ(db.lastWriteFailure(), WriteFailure::DuplicateName);
    }
    // A patient keeps its own name on an edit, and letter case still tells two apart.
    EXPECT_TRUE(db.UpdateUser("Juan", "", 1, "", "", "", 1, 0, juan));
    // A write that succeeds clears the reason left by the failed one before it, so the value
    // speaks of the latest write.
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::None);
    EXPECT_GT(addUser(db, "ana lópez"), 0);
    // Ana López, Juan and ana lópez: none of the five lookalikes left a row.
    EXPECT_EQ(f.count("select count(*) from User"), 3);

    // A write that the file refuses for another reason is a storage failure.
    // Another program in the middle of a write: reading goes on, writing waits and fails.
    auto holder = f.raw();
    // An immediate transaction reserves the right to write but still lets others read, unlike the
    // exclusive one used above. That is why opening succeeds below while adding Pedro fails.
    holder.exec("BEGIN IMMEDIATE");
    AccessBBDD quick(f.data(), 50);
    ASSERT_TRUE(quick.isOpen());
    EXPECT_EQ(addUser(quick, "Pedro"), -1);
    EXPECT_EQ(quick.lastWriteFailure(), WriteFailure::Storage);
    holder.exec("ROLLBACK");
}

TEST(AccessBBDDFaults, AReadOnlyFolderGivesStorageFailures)
{
    Folder f;
    Testing::SmallMount disk(f.dir.file("ro"), "size=1m");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    {
        // Filled and closed before the remount, which the system refuses while a file on it is
        // open for writing.
        AccessBBDD db(disk.path);
        ASSERT_GT(addUser(db, "Ana"), 0);
    }
    ASSERT_TRUE(disk.remountReadOnly());
    AccessBBDD db(disk.path);
    EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana" }));
    EXPECT_EQ(addUser(db, "Juan"), -1);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
    // A taken name is told as a duplicate even where nothing can be written, so the caller can ask
    // for another name instead of blaming the disk.
    EXPECT_EQ(addUser(db, "Ana"), -1);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::DuplicateName);
}

TEST(AccessBBDDFaults, AFullFileSystemGivesStorageFailuresAndKeepsWhatWasStored)
{
    Folder f;
    Testing::SmallMount disk(f.dir.file("small"), "size=256k");
    std::string folder = disk.mounted ? disk.path : f.data();
    struct rlimit before { };
    bool limited = false;
    // Opened before any limit is lowered, so the schema is already in place and the limit is met
    // by patients being added.
    AccessBBDD db(folder);
    ASSERT_TRUE(db.isOpen());
    if (!disk.mounted) {
        // Where nothing can be mounted, the process's own file size limit fills the disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored by now; its default action would end the process. Ignored, a write
        // beyond the limit returns an error that SQLite can pass on.
        getrlimit(RLIMIT_FSIZE, &before);
        struct rlimit small = before;
        // Only the soft limit goes down, to 262144 bytes. The hard limit stays, so the process may
        // raise the soft one again afterwards.
        small.rlim_cur = 256 * 1024;
        limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
        ASSERT_TRUE(limited);
    }
    // Notes of 2000 bytes make the space run out early: 1000 patients would need some 2,000,000
    // bytes, while 262144 hold no more than 131 such notes. The loop therefore ends by a refusal,
    // not by its bound.
    std::string notes(2000, 'n');
    int stored = 0;
    for (int i = 0; i < 1000; ++i) {
        if (db.createUser("Patient " + std::to_string(i), "1/1/1970", 1, "", notes, "", 1, 0) < 0)
            break;
        ++stored;
    }
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 1000);
    // The patient that did not fit left no row behind, and the open connection still lists those
    // that did.
    EXPECT_EQ(db.listarUsuarios().size(), static_cast<size_t>(stored));
    // Closed while the limit is still in force, so closing too has to cope with the full disk; the
    // limit is lifted only for the new opening.
    db.close();
    if (limited)
        setrlimit(RLIMIT_FSIZE, &before);
    AccessBBDD again(folder);
    EXPECT_EQ(again.openState(), OpenState::Open);
    EXPECT_EQ(again.listarUsuarios().size(), static_cast<size_t>(stored));
}

TEST(AccessBBDDFaults, ACutFileIsLeftByteForByteCopiedAsideAndReplacedOnlyOnConfirmation)
{
    Folder f;
    {
        AccessBBDD db(f.data());
        for (int i = 0; i < 301; ++i)
            addUser(db, "Patient " + std::to_string(i));
    }
    auto whole = Testing::readFile(f.dbPath());
    ASSERT_GT(whole.size(), 20000u);
    // Leaves a file that is not a whole number of pages: SQLite page sizes are powers of two from
    // 512 up, and 3248 lies between 6 × 512 = 3072 and 7 × 512 = 3584.
    auto cut = whole.substr(0, whole.size() - 3248);
    Testing::writeFile(f.dbPath(), cut);

    Platform::Log::beginCapture();
    {
        AccessBBDD db(f.data());
        EXPECT_EQ(db.openState(), OpenState::Damaged);
        ASSERT_FALSE(db.damagedCopy().empty());
        EXPECT_NE(db.damagedCopy(), f.dbPath());
        EXPECT_TRUE(Platform::Log::contains(db.damagedCopy()));
        EXPECT_EQ(Testing::readFile(db.damagedCopy()), cut);
        EXPECT_TRUE(db.listarUsuarios().empty());
        EXPECT_EQ(addUser(db, "New"), -1);
        EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
        // Trying again does not get past damage, as it does past a lock: the way on is startFresh,
        // tried further down.
        EXPECT_FALSE(db.reopen());
    }
    EXPECT_EQ(Testing::readFile(f.dbPath()), cut);

    // A second start finds it damaged still and puts a second copy aside.
    AccessBBDD db(f.data());
    ASSERT_EQ(db.openState(), OpenState::Damaged);
    // Kept before startFresh, as the copy must be found again once the damaged file itself has
    // been replaced.
    auto copy = db.damagedCopy();
    EXPECT_TRUE(db.startFresh());
    EXPECT_EQ(db.openState(), OpenState::Open);
    EXPECT_TRUE(db.listarUsuarios().empty());
    EXPECT_GT(addUser(db, "New"), 0);
    EXPECT_EQ(Testing::readFile(copy), cut);
}

TEST(AccessBBDDFaults, AMissingTableOrColumnIsRestoredWhateverTheStoredVersion)
{
    Folder f;
    {
        AccessBBDD db(f.data());
        addUser(db, "Ana");
        db.createSesion("1", "0;", "D", 0, "01/01/2024 10:00", 0);
    }
    {
        // The version in Ajustes is not touched, so it still reads as current. Only a look at the
        // tables themselves can tell that something is gone.
        auto raw = f.raw();
        raw.exec("DROP TABLE Ejercicio");
        raw.exec("ALTER TABLE Sesion DROP COLUMN pathCSV");
    }
    Platform::Log::beginCapture();
    AccessBBDD db(f.data());
    EXPECT_TRUE(Platform::Log::contains("lacks a table or a column"));
    EXPECT_TRUE(db.createEjercicio(Ejercicio(0, 1, "1;1;0;0;"), 0));
    // The file was new, so the one session stored has id 1. Writing and reading its path proves
    // that the dropped column is back on the old row.
    EXPECT_TRUE(db.setPath("/x.csv", 1));
    EXPECT_EQ(db.selectPath(1), "/x.csv");
    EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana" }));
    EXPECT_EQ(f.count("select count(*) from Sesion"), 1);
}

TEST(AccessBBDDFaults, AtStartUpSessionsWithStoredRunsAreMarkedFinished)
{
    Folder f;
    {
        AccessBBDD db(f.data());
        addUser(db, "Ana");
        // Two sessions, of which only this one gets a run. Neither is marked finished here, so
        // both are left out of the list until the file is opened again.
        int conRuns = db.createSesion("1", "0;", "D", 0, "01/01/2024 10:00", 0);
        db.createSesion("1", "0;", "D", 0, "01/01/2024 11:00", 0);
        db.createEjercicio(Ejercicio(0, conRuns, "1;1;0;0;"), 0);
        EXPECT_TRUE(db.selectSesion(1).empty());
    }
    AccessBBDD db(f.data());
    auto sesiones = db.selectSesion(1);
    ASSERT_EQ(sesiones.size(), 1u);
    EXPECT_EQ(sesiones[0].idSesion, 1);
    // The session of 11:00 has no run and stays open. The column holds text, hence the quoted '0'.
    EXPECT_EQ(f.count("select count(*) from Sesion where finalizado = '0'"), 1);
}

TEST(AccessBBDDFaults, ATableWithoutItsKeyOrActiveMarkIsMadeAnewWithEveryPatientListed)
{
    Folder f;
    {
        AccessBBDD create(f.data());
    }
    {
        auto raw = f.raw();
        raw.exec("DROP TABLE User");
        // Lacks idUser, activo and the uniqueness of names, so the rows have neither an id nor a
        // mark that would get them listed.
        raw.exec("CREATE TABLE User(nombre TEXT, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT)");
        raw.exec("INSERT INTO User (nombre, sexo) VALUES ('Ana', 2), ('Juan', 1)");
    }
    AccessBBDD db(f.data());
    auto users = db.listarUsuarios();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].nombre, "Ana");
    EXPECT_EQ(users[0].idUser, 1);
    EXPECT_EQ(users[1].idUser, 2);
    EXPECT_EQ(users[0].sexo, 2);
    EXPECT_EQ(addUser(db, "Ana"), -1);
    // Numbering goes on from the ids given to the two old rows, 1 and 2, and the name rule holds
    // again, as the refused second Ana shows.
    EXPECT_EQ(addUser(db, "Pedro"), 3);
    EXPECT_EQ(f.count("select count(*) from User where activo = 1"), 3);
}

TEST(AccessBBDDFaults, DamageFoundAfterOpeningStopsEveryWriteIntoTheFile)
{
    Folder f;
    {
        AccessBBDD create(f.data());
    }
    {
        auto raw = f.raw();
        raw.exec("BEGIN");
        for (int i = 0; i < 300; ++i)
            raw.exec("INSERT INTO User (nombre, activo) VALUES ('Patient " + std::to_string(i) + "', 1)");
        raw.exec("COMMIT");
    }
    AccessBBDD db(f.data());
    ASSERT_EQ(db.openState(), OpenState::Open);

    // Another program scribbles over the pages after the first one, and counts the
    // change so that this connection reads the file again.
    auto bytes = Testing::readFile(f.dbPath());
    // Starts at byte 4196 and changes every seventh byte from there on. The first 4096 bytes stay
    // as they were, so the file still begins as an SQLite database.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    // Bytes 24 to 27 of the SQLite header hold the change counter, highest byte first. A
    // connection compares it with the one it last saw, and drops its cached pages when they
    // differ.
    bytes[27] = static_cast<char>(bytes[27] + 1);
    Testing::writeFile(f.dbPath(), bytes);

    // The result is not looked at: the call is there to make the connection read the overwritten
    // pages before the write is tried.
    db.listarUsuarios();
    EXPECT_EQ(addUser(db, "New"), -1);
    EXPECT_EQ(db.lastWriteFailure(), WriteFailure::Storage);
    EXPECT_EQ(db.openState(), OpenState::Damaged);
    ASSERT_FALSE(db.damagedCopy().empty());
    EXPECT_EQ(Testing::readFile(db.damagedCopy()), bytes);
    EXPECT_EQ(Testing::readFile(f.dbPath()), bytes);
}

TEST(AccessBBDDFaults, DamageMetByThePatientListIsToldAndNothingIsWrittenIntoTheFile)
{
    Folder f;
    {
        AccessBBDD create(f.data());
    }
    {
        auto raw = f.raw();
        raw.exec("BEGIN");
        for (int i = 0; i < 300; ++i)
            raw.exec("INSERT INTO User (nombre, activo) VALUES ('Patient " + std::to_string(i) + "', 1)");
        raw.exec("COMMIT");
    }
    // Runs once with a list that has yet to be built and once with one already held by the
    // connection, since a remembered list could hide the damage.
    for (bool listedBefore : { false, true }) {
        SCOPED_TRACE(listedBefore ? "list already read" : "list read for the first time");
        // Kept so that the second pass can begin with the same sound file.
        auto good = Testing::readFile(f.dbPath());
        AccessBBDD db(f.data());
        ASSERT_EQ(db.openState(), OpenState::Open);
        if (listedBefore) {
            ASSERT_EQ(db.patientIndex().size(), 300u);
        }

        auto bytes = Testing::readFile(f.dbPath());
        for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(0xA5);
        bytes[27] = static_cast<char>(bytes[27] + 1);
        Testing::writeFile(f.dbPath(), bytes);

        EXPECT_TRUE(db.patientIndex().empty()) << "no patient of a damaged file is listed";
        EXPECT_EQ(db.openState(), OpenState::Damaged);
        EXPECT_FALSE(db.damagedCopy().empty());
        EXPECT_TRUE(Testing::readFile(f.dbPath()) == bytes) << "the damaged file was written into";
        // The connection is closed before the file is put back under it. The copies set aside are
        // then removed, so the next pass starts with the sound file alone.
        db.close();
        Testing::writeFile(f.dbPath(), good);
        for (auto const& entry : std::filesystem::directory_iterator(f.dir.path())) {
            if (entry.path().filename().string().find("damaged") != std::string::npos)
                std::filesystem::remove(entry.path());
        }
    }
}

// A file opened with its check left for later is read at once and nothing is written into
// it before the check has passed; a write that comes first runs the check itself; and damage
// that the later check finds closes the file as damaged, copied aside, untouched.
TEST(AccessBBDDFaults, ADeferredCheckHoldsTheWritesAndHandsOverTheDamageItFinds)
{
    using Check = AccessBBDD::Check;
    Folder f;
    {
        AccessBBDD db(f.data());
        int ana = addUser(db, "Ana");
        addUser(db, "Juan");
        // A session with a stored run that a crash kept from being marked finished.
        int session = db.createSesion(std::to_string(ana), "0", "0", 0, "01/01/2024 10:00", 0);
        ASSERT_TRUE(db.createEjercicio(Ejercicio(0, session, "10;1;0.45;0.45;0.5;"), 0));
    }
    // Taken while the session still waits to be marked finished, a write that opening normally
    // makes. The comparison below shows that a deferred opening holds it back.
    auto sound = Testing::readFile(f.dbPath());
    {
        AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
        ASSERT_EQ(db.openState(), OpenState::Open);
        EXPECT_TRUE(db.integrityPending());
        EXPECT_EQ(namesListed(db), (std::set<std::string> { "Ana", "Juan" }));
        EXPECT_TRUE(db.setLenguage(db.readLenguage())) << "the language as it is needs no write";
        EXPECT_EQ(Testing::readFile(f.dbPath()), sound) << "written into before the check";

        // checkIntegrity works from the path alone and its text is then handed to the connection.
        // With a clean result the held-back marking is done, so one session is finished
        // afterwards.
        db.integrityChecked(AccessBBDD::checkIntegrity(f.dbPath()));
        EXPECT_FALSE(db.integrityPending());
        EXPECT_EQ(db.openState(), OpenState::Open);
        EXPECT_EQ(f.count("select count(*) from Sesion where finalizado = 1"), 1);
    }
    {
        AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
        EXPECT_GT(addUser(db, "Pedro"), 0);
        EXPECT_FALSE(db.integrityPending()) << "the write ran the check first";
        // A finding that comes after the check has run changes nothing.
        db.integrityChecked("*** in database main ***");
        EXPECT_EQ(db.openState(), OpenState::Open);
    }

    AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
    ASSERT_TRUE(db.integrityPending());
    // Another program scribbles over the pages after the first one while the check runs.
    auto bytes = Testing::readFile(f.dbPath());
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    Testing::writeFile(f.dbPath(), bytes);
    auto finding = AccessBBDD::checkIntegrity(f.dbPath());
    // An empty text or "ok" would not stand for damage, and the expectations after the handover
    // would then test nothing.
    ASSERT_FALSE(finding.empty());
    ASSERT_NE(finding, "ok");
    db.integrityChecked(finding);
    EXPECT_EQ(db.openState(), OpenState::Damaged);
    EXPECT_TRUE(db.listarUsuarios().empty());
    EXPECT_EQ(addUser(db, "New"), -1);
    ASSERT_FALSE(db.damagedCopy().empty());
    EXPECT_EQ(Testing::readFile(db.damagedCopy()), bytes);
    EXPECT_EQ(Testing::readFile(f.dbPath()), bytes);
}
