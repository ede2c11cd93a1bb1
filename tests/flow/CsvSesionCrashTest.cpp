#include "core/Usuario.h"
#include "flow/CsvSesion.h"
#include "platform/services/AtomicFile.h"
#include "support/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using Platform::AtomicFile;
using Step = AtomicFile::Step;

namespace {

// The program is stopped for good at one point of writing the session file, in a
// child that runs this test up to its crash; then the folder is looked at.
class CsvSesionCrash : public ::testing::TestWithParam<Step> {
protected:
    // The child repeats everything before the crash, so the folder must be the same
    // for it: named after the run and the test, made afresh here. Two runs at once (a
    // second build testing, another worktree) must never share a folder; the child
    // inherits its run's name through the environment.
    static std::string const& run()
    {
        static std::string const name = [] {
            if (char const* inherited = std::getenv("MAREVO_CRASH_TEST_RUN"))
                return std::string(inherited);
            std::string made = std::to_string(::getpid());
            ::setenv("MAREVO_CRASH_TEST_RUN", made.c_str(), 1);
            return made;
        }();
        return name;
    }
    std::filesystem::path folder() const
    {
        auto const* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (auto& c : name) {
            if (c == '/')
                c = '-';
        }
        return std::filesystem::temp_directory_path() / ("marevo-crash-" + run() + "-" + name);
    }
    void SetUp() override
    {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
    }
    void TearDown() override { std::filesystem::remove_all(folder()); }

    static std::string contenido()
    {
        Usuario ana(1, "Ana Pérez", 2, "Artrosis", "", "5/3/1950");
        CsvSesion::Ultimas u;
        u[0] = Ejercicio(0, 1, "42;1;0.25;0.25;0.5;");
        return CsvSesion::contenido(ana, "D", u);
    }

    static void stopAt(Step step)
    {
        AtomicFile::setStepObserver([step](Step reached) {
            if (reached == step)
                std::raise(SIGKILL);
        });
    }

    int others() const
    {
        int n = 0;
        for (auto const& e : std::filesystem::directory_iterator(folder()))
            n += e.path().filename().string().rfind("Dudodation_", 0) != 0;
        return n;
    }
};

} // namespace

TEST_P(CsvSesionCrash, ASessionFileIsThereWholeOrNotAtAll)
{
    std::string path = (folder() / "Dudodation_Ana Pérez_05_03_2021-14_07_14-07-33.csv").string();
    auto const whole = contenido();
    EXPECT_EXIT(
        {
            stopAt(GetParam());
            CsvSesion::escribir(path, whole);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    if (std::filesystem::exists(path)) {
        EXPECT_EQ(Testing::readFile(path), whole);
    }
    if (GetParam() == Step::Renamed) {
        EXPECT_EQ(Testing::readFile(path), whole);
    }

    // What the crash left unfinished goes at the next start; the file stays as it is.
    bool existed = std::filesystem::exists(path);
    AtomicFile::removeLeftovers(folder().string(), 0);
    EXPECT_EQ(others(), 0);
    EXPECT_EQ(std::filesystem::exists(path), existed);
}

TEST_P(CsvSesionCrash, AReplacedFileIsTheOldOneOrTheWholeNewOne)
{
    std::string path = (folder() / "results.csv").string();
    std::string const old = "the export of yesterday\n";
    Testing::writeFile(path, old);
    std::string const fresh = contenido() + std::string(50000, 'x');
    EXPECT_EXIT(
        {
            stopAt(GetParam());
            AtomicFile::write(path, fresh);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    auto found = Testing::readFile(path);
    EXPECT_TRUE(found == old || found == fresh) << "a part of " << found.size() << " bytes";
    if (GetParam() == Step::Renamed) {
        EXPECT_EQ(found, fresh);
    }
}

std::string stepName(::testing::TestParamInfo<Step> const& info)
{
    char const* const names[] = { "Created", "PartWritten", "Written", "Flushed", "Synced", "Renamed" };
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryStep, CsvSesionCrash,
    ::testing::Values(
        Step::Created, Step::PartWritten, Step::Written, Step::Flushed, Step::Synced, Step::Renamed),
    stepName);
