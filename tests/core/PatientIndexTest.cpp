#include "core/AccessBBDD.h"
#include "platform/services/NameKeys.h"
#include "platform/services/RegionComparer.h"
#include "support/HeldWorker.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

using Names = std::vector<std::string>;

class PatientIndexTest : public ::testing::Test {
protected:
    std::string dbPath() const { return dir.file("dudodacionManos.db"); }
    SQLite::Database raw() const { return SQLite::Database(dbPath(), SQLite::OPEN_READWRITE); }

    std::string scalar(std::string const& sql) const
    {
        auto db = raw();
        SQLite::Statement query(db, sql);
        return query.executeStep() ? query.getColumn(0).getString() : "";
    }

    static Names listed(AccessBBDD& db)
    {
        auto const& index = db.patientIndex();
        Names names;
        for (size_t i = 0; i < index.size(); ++i)
            names.emplace_back(index.nameAt(i));
        return names;
    }

    static Names found(AccessBBDD& db, std::string const& form)
    {
        auto const& index = db.patientIndex();
        Names names;
        for (auto i : index.find(form))
            names.emplace_back(index.nameAt(i));
        return names;
    }

    // The order the list has always had: the database's order by name, then a stable
    // sort by the en-US collation.
    static Names formerOrder(AccessBBDD& db)
    {
        auto users = db.listarUsuarios();
        Platform::RegionComparer().sort(users);
        Names names;
        for (auto const& u : users)
            names.push_back(u.nombre);
        return names;
    }

    static int add(AccessBBDD& db, std::string const& nombre)
    {
        return db.createUser(nombre, "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    }

    Testing::TempDir dir;
};

} // namespace

TEST_F(PatientIndexTest, AFileWrittenWithoutTheKeysListsInTheOrderItAlwaysHad)
{
    std::string const schema
        = "CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT "
          "UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, "
          "observaciones TEXT, activo INTEGER, actualizado INTEGER)";
    {
        SQLite::Database db(dbPath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(schema);
        db.exec("CREATE TABLE Ajustes(idioma INTEGER, version INTEGER); insert into Ajustes values (1, 2)");
        SQLite::Statement insert(
            db, "insert into User (nombre, fechaNacimiento, activo) values (?, '1/1/1970', ?)");
        for (auto const* name : { "pedro", "Óscar", "Ana", "ana", "ÁLVARO", "alvaro", "Zoë", "O'Neill",
                 "10 Ana", "2 Ana", "Jose\u0301", "José", "Łukasz", "Пётр", "Hidden" }) {
            insert.reset();
            insert.bind(1, name);
            insert.bind(2, std::string(name) == "Hidden" ? 0 : 1);
            insert.exec();
        }
    }
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "first open, keys made" : "second open, keys read back");
        AccessBBDD db(dir.path().string());
        auto names = listed(db);
        EXPECT_EQ(names, formerOrder(db));
        EXPECT_EQ(names.size(), 14u) << "the inactive patient is not listed";
        EXPECT_EQ(scalar("select count(*) from PatientNameOrder"), "14");
    }
    // The patient table and its rows are as they were.
    EXPECT_EQ(scalar("select sql from sqlite_master where name = 'User'"), schema);
    EXPECT_EQ(scalar("select group_concat(nombre, '|') from (select nombre from User order by idUser)"),
        "pedro|Óscar|Ana|ana|ÁLVARO|alvaro|Zoë|O'Neill|10 Ana|2 Ana|Jose\u0301|José|Łukasz|Пётр|Hidden");
}

TEST_F(PatientIndexTest, FollowsThisProgramsWritesAndAnotherConnectionsAlike)
{
    AccessBBDD db(dir.path().string());
    int ana = add(db, "Ana");
    add(db, "Juan");
    add(db, "DANIEL");
    add(db, "Pedro");
    EXPECT_EQ(listed(db), (Names { "Ana", "DANIEL", "Juan", "Pedro" }));
    EXPECT_EQ(found(db, "an"), (Names { "Ana", "DANIEL", "Juan" }));

    // This connection's writes: added, edited (moves), deleted.
    int jose = add(db, "José");
    EXPECT_EQ(listed(db), (Names { "Ana", "DANIEL", "José", "Juan", "Pedro" }));
    EXPECT_EQ(found(db, "jose"), (Names { "José" }));
    ASSERT_TRUE(db.UpdateUser("Zoë", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0, ana));
    EXPECT_EQ(listed(db), (Names { "DANIEL", "José", "Juan", "Pedro", "Zoë" }));
    ASSERT_TRUE(db.BorrarUsuario(jose));
    EXPECT_EQ(listed(db), (Names { "DANIEL", "Juan", "Pedro", "Zoë" }));
    EXPECT_EQ(scalar("select count(*) from PatientNameOrder where idUser = " + std::to_string(jose)), "0");

    // Another program on the same file, which knows nothing of the keys: a new patient,
    // a renamed one, a deactivated one.
    {
        auto other = raw();
        other.exec("insert into User (nombre, activo) values ('Élodie', 1)");
        other.exec("update User set nombre = 'Abel' where nombre = 'Pedro'");
        other.exec("update User set activo = 0 where nombre = 'Juan'");
    }
    EXPECT_EQ(listed(db), (Names { "Abel", "DANIEL", "Élodie", "Zoë" }));
    EXPECT_EQ(found(db, "elo"), (Names { "Élodie" }));
    EXPECT_EQ(found(db, "pedro"), Names {});
}

TEST_F(PatientIndexTest, KeysMadeUnderOtherRulesAreMadeAgain)
{
    {
        AccessBBDD db(dir.path().string());
        add(db, "Bea");
        add(db, "Álvaro");
        EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea" }));
    }
    // Keys from another collation: swapped, so that trusting them would list Bea first.
    {
        auto other = raw();
        other.exec("update PatientNameOrderVersion set version = 'older rules'");
        other.exec("update PatientNameOrder set sortKey = x'01' where nombre = 'Bea'");
        other.exec("update PatientListCopy set rules = 'older rules'");
    }
    AccessBBDD db(dir.path().string());
    EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea" }));
    EXPECT_NE(scalar("select version from PatientNameOrderVersion"), "older rules");
}

TEST_F(PatientIndexTest, AKeyTableOfAnotherShapeIsLeftAloneAndTheListStillShows)
{
    {
        AccessBBDD db(dir.path().string());
        add(db, "Bea");
        add(db, "Álvaro");
    }
    raw().exec("drop table PatientNameOrder; create table PatientNameOrder(other TEXT)");
    AccessBBDD db(dir.path().string());
    EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea" }));
    EXPECT_EQ(found(db, "alv"), (Names { "Álvaro" }));
    add(db, "Carmen");
    EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea", "Carmen" }));
}

// A start takes the list as the last run stored it only while the patient table holds
// exactly the patients it lists: whatever another program changed in between shows.
TEST_F(PatientIndexTest, TheListKeptFromTheLastRunIsTakenOnlyWhileThePatientsAreTheSame)
{
    struct Case {
        char const* what;
        char const* edit;
        Names listed;
    };
    Case const cases[] = {
        { "nothing changed", "", { "Ana", "Bea", "Juan" } },
        { "a rename of the same length", "update User set nombre = 'Eva' where nombre = 'Ana'",
            { "Bea", "Eva", "Juan" } },
        { "two names swapped between their patients",
            "update User set nombre = 'x' where nombre = 'Ana'; update User set nombre = 'Ana' where nombre "
            "= "
            "'Bea'; update User set nombre = 'Bea' where nombre = 'x'",
            { "Ana", "Bea", "Juan" } },
        { "a patient made inactive", "update User set activo = 0 where nombre = 'Bea'", { "Ana", "Juan" } },
        { "an inactive patient made active", "update User set activo = 1 where nombre = 'Hidden'",
            { "Ana", "Bea", "Hidden", "Juan" } },
        { "a patient added", "insert into User (nombre, activo) values ('Álvaro', 1)",
            { "Álvaro", "Ana", "Bea", "Juan" } },
        { "a patient deleted", "delete from User where nombre = 'Juan'", { "Ana", "Bea" } },
        { "a copy whose pieces do not fit", "update PatientListCopy set nameEnds = x'0100'",
            { "Ana", "Bea", "Juan" } },
        { "a copy whose names were changed without its fingerprint",
            "update PatientListCopy set names = replace(names, 'Bea', 'Eva')", { "Ana", "Bea", "Juan" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dbPath());
        {
            AccessBBDD db(dir.path().string());
            for (auto const* nombre : { "Juan", "Ana", "Hidden", "Bea" })
                add(db, nombre);
            raw().exec("update User set activo = 0 where nombre = 'Hidden'");
            ASSERT_EQ(listed(db), (Names { "Ana", "Bea", "Juan" }));
        }
        if (*c.edit)
            raw().exec(c.edit);
        AccessBBDD db(dir.path().string());
        EXPECT_EQ(listed(db), c.listed);
        // The pick goes by id: a tap on a listed name is that name's patient.
        auto const& index = db.patientIndex();
        for (size_t i = 0; i < index.size(); ++i)
            EXPECT_EQ(index.nameAt(i), db.selectUsuario(index.idAt(i))->nombre);
    }
}

// This program's own patient writes reach the copy that the next start takes: the keys
// table, emptied in between, is not needed to list them.
TEST_F(PatientIndexTest, ThisProgramsWritesAreInTheCopyTheNextStartTakes)
{
    {
        AccessBBDD db(dir.path().string());
        add(db, "Bea");
        int juan = add(db, "Juan");
        ASSERT_EQ(listed(db), (Names { "Bea", "Juan" }));
        add(db, "Álvaro");
        ASSERT_TRUE(db.UpdateUser("Zoë", "", 1, "", "", "", 1, 0, juan));
    }
    raw().exec("delete from PatientNameOrder");
    AccessBBDD db(dir.path().string());
    EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea", "Zoë" }));
    EXPECT_EQ(found(db, "zoe"), (Names { "Zoë" }));
    EXPECT_EQ(scalar("select count(*) from PatientNameOrder"), "0") << "the keys were made again";
    // A patient put in a list taken from the copy, which holds no keys, finds its place.
    add(db, "Carmen");
    add(db, "Ángel");
    EXPECT_EQ(listed(db), (Names { "Álvaro", "Ángel", "Bea", "Carmen", "Zoë" }));
}

TEST(PatientIndex, SearchAndEditsAgreeWithAPlainScanAndAFreshSort)
{
    // Names of one to three syllables from a small set, so that matches are dense for
    // some searches and sparse for others.
    char const* const syllables[] = { "an", "a", "jo", "sé", "ma", "rí", "o", "ñe", "lu", "z" };
    std::mt19937 random(3);
    std::vector<PatientIndex::Entry> entries;
    for (int id = 1; id <= 3000; ++id) {
        std::string name;
        for (int s = 0, n = 1 + static_cast<int>(random() % 3); s < n; ++s)
            name += syllables[random() % 10];
        name += " " + std::to_string(id);
        entries.push_back(
            { id, name, Platform::NameKeys::sortKey(name), Platform::NameKeys::searchForm(name) });
    }
    PatientIndex index;
    index.assign(entries);
    // The same index as a start takes it from the stored copy: without its keys, which
    // the edits then make for the few names they pass.
    PatientIndex copied;
    {
        auto bytes = index.packed();
        PatientIndex::Packed packed { std::string(bytes.ids), std::string(bytes.names),
            std::string(bytes.nameEnds), std::string(bytes.forms), std::string(bytes.formEnds) };
        ASSERT_TRUE(copied.assignPacked(std::move(packed)));
        ASSERT_FALSE(copied.hasKeys());
    }

    // Edits: every tenth renamed, every seventh removed; the result must be what sorting
    // the final set from scratch gives.
    for (int id = 10; id <= 3000; id += 10) {
        auto name = "renamed " + std::to_string(id);
        for (auto* i : { &index, &copied })
            i->put({ id, name, Platform::NameKeys::sortKey(name), Platform::NameKeys::searchForm(name) });
        entries[static_cast<size_t>(id - 1)].nombre = name;
    }
    std::vector<PatientIndex::Entry> finalSet;
    for (auto& e : entries) {
        if (e.idUser % 7 == 0) {
            index.remove(e.idUser);
            copied.remove(e.idUser);
            continue;
        }
        finalSet.push_back({ e.idUser, e.nombre, Platform::NameKeys::sortKey(e.nombre),
            Platform::NameKeys::searchForm(e.nombre) });
    }
    PatientIndex fresh;
    fresh.assign(finalSet);
    ASSERT_EQ(index.size(), fresh.size());
    ASSERT_EQ(copied.size(), fresh.size());
    for (size_t i = 0; i < index.size(); ++i) {
        ASSERT_EQ(index.idAt(i), fresh.idAt(i)) << "position " << i;
        ASSERT_EQ(copied.idAt(i), fresh.idAt(i)) << "position " << i << " of the copy";
        ASSERT_EQ(copied.searchFormAt(i), fresh.searchFormAt(i)) << "position " << i << " of the copy";
    }

    for (auto const* search : { "a", "an", "jose", "rí", "z 1", "renamed 3", "ñe", "xyz", "0" }) {
        auto form = Platform::NameKeys::searchForm(search);
        std::vector<uint32_t> scanned;
        for (size_t i = 0; i < index.size(); ++i) {
            if (Platform::NameKeys::searchForm(index.nameAt(i)).find(form) != std::string::npos)
                scanned.push_back(static_cast<uint32_t>(i));
        }
        EXPECT_EQ(index.find(form), scanned) << search;
    }
}

TEST_F(PatientIndexTest, AnotherProgramsLockDoesNotHoldUpTheListThatIsShowing)
{
    // A long wait for locks, so that waiting could not go unnoticed.
    AccessBBDD db(dir.path().string(), 30000);
    add(db, "Ana");
    ASSERT_EQ(listed(db), (Names { "Ana" }));

    auto other = raw();
    other.exec("BEGIN EXCLUSIVE");
    other.exec("insert into User (nombre, activo) values ('Bea', 1)");
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(listed(db), (Names { "Ana" })) << "the list keeps what it shows while the file is locked";
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(15));
    other.exec("COMMIT");
    EXPECT_EQ(listed(db), (Names { "Ana", "Bea" }));
}

TEST_F(PatientIndexTest, AStaleRowBesideTheRightOneLeavesOneRightRowPerPatient)
{
    {
        AccessBBDD db(dir.path().string());
        add(db, "Bea");
    }
    // A leftover row of an older name sorting after the right one.
    raw().exec(
        "insert into PatientNameOrder (sortKey, nombre, idUser, searchForm) values (x'FFFF', 'Zulema', "
        "(select idUser from User), 'zulema')");
    for (int open = 0; open < 2; ++open) {
        AccessBBDD db(dir.path().string());
        EXPECT_EQ(listed(db), (Names { "Bea" }));
        EXPECT_EQ(scalar("select group_concat(nombre) from PatientNameOrder"), "Bea");
    }
}

using Testing::HeldWorker;

// Without a copy of the list in the file (an older file, or one another program changed),
// a large list is made on the worker: the list meanwhile shows what it had, nothing is
// written before the file's integrity check has passed, this program's own patient writes
// of the meantime are in the list handed back, and a list made for a file since closed is
// dropped.
TEST_F(PatientIndexTest, AListWithoutItsCopyIsMadeOnTheWorkerAndKeepsTheWritesOfTheMeantime)
{
    int juan = 0;
    {
        AccessBBDD db(dir.path().string());
        add(db, "Bea");
        juan = add(db, "Juan");
    }
    auto untouched = Testing::readFile(dbPath());
    using Check = AccessBBDD::Check;
    {
        AccessBBDD db(dir.path().string(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner(), 0);
        EXPECT_TRUE(db.patientIndex().empty());
        ASSERT_EQ(worker.jobs.size(), 1u);
        EXPECT_TRUE(db.patientIndexBuilding());
        EXPECT_EQ(db.patientIndexState(), AccessBBDD::OpenState::Open) << "no notice while it is made";
        EXPECT_TRUE(db.patientIndex().empty());
        EXPECT_EQ(worker.jobs.size(), 1u) << "asked again, it is not made twice";
        EXPECT_EQ(Testing::readFile(dbPath()), untouched);

        add(db, "Álvaro");
        ASSERT_TRUE(db.UpdateUser("Zoë", "", 1, "", "", "", 1, 0, juan));
        worker.finish(0);
        EXPECT_FALSE(db.patientIndexBuilding());
        EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea", "Zoë" }));
        EXPECT_EQ(found(db, "zoe"), (Names { "Zoë" }));

        // Another program adds a patient: the list is read again on the worker, and shows
        // what it had until then.
        raw().exec("insert into User (nombre, activo) values ('Carmen', 1)");
        EXPECT_EQ(db.patientIndex().size(), 3u);
        EXPECT_TRUE(db.patientIndexBuilding());
        worker.finish(worker.jobs.size() - 1);
        EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea", "Carmen", "Zoë" }));
    }
    {
        AccessBBDD db(dir.path().string());
        EXPECT_EQ(listed(db), (Names { "Álvaro", "Bea", "Carmen", "Zoë" }));
    }

    // Closed and opened again before the worker is done: its list is not the file's.
    raw().exec("drop table PatientListCopy");
    {
        AccessBBDD db(dir.path().string());
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner(), 0);
        db.patientIndex();
        std::thread(worker.jobs.at(0).first).join();
        ASSERT_TRUE(db.reopen());
        raw().exec("delete from User where nombre = 'Bea'");
        db.patientIndex();
        ASSERT_EQ(worker.jobs.size(), 2u);
        worker.finish(1);
        worker.jobs.at(0).second();
        auto const& shown = db.patientIndex(false);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown.nameAt(0), "Álvaro");
        EXPECT_EQ(shown.nameAt(1), "Carmen");
        EXPECT_EQ(shown.nameAt(2), "Zoë");
    }

    // Damage the worker's check finds closes the file as damaged, nothing written into it.
    raw().exec("drop table PatientListCopy");
    AccessBBDD db(dir.path().string(), AccessBBDD::defaultBusyTimeoutMs, Check::Deferred);
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner(), 0);
    db.patientIndex();
    ASSERT_EQ(worker.jobs.size(), 1u);
    auto bytes = Testing::readFile(dbPath());
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    Testing::writeFile(dbPath(), bytes);
    worker.finish(0);
    EXPECT_EQ(db.openState(), AccessBBDD::OpenState::Damaged);
    EXPECT_TRUE(db.patientIndex().empty());
    EXPECT_EQ(Testing::readFile(dbPath()), bytes);
}
