#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "core/EstadoJuego.h"
#include "exercises/grafo/DeviationField.h"
#include "platform/services/Log.h"
#include "platform/services/Picture.h"
#include "platform/services/RegularFile.h"
#include "platform/ui/Image.h"
#include "support/TestSupport.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Runs the opener on its own thread. One that is still waiting after five seconds has
// opened the FIFO and waits for a writer: the test then plays the writer and closes at
// once, so that the opener sees the end of the file and the test fails instead of hanging.
bool returnsWithoutAWriter(std::string const& fifo, std::function<void()> const& opener)
{
    auto done = std::async(std::launch::async, opener);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}

} // namespace

TEST(FifoPaths, EveryPathThatIsNotARegularFileIsRefusedBeforeItIsOpened)
{
    Testing::TempDir dir;
    auto fifo = dir.file("drawing.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Testing::writeFile(dir.file("plain.txt"), "0");

    std::string reason;
    EXPECT_TRUE(RegularFile::check(dir.file("plain.txt"), reason));
    struct Kind {
        std::string path;
        char const* reason;
    } const kinds[] = {
        { fifo, "it is a FIFO, not a file" },
        { dir.path().string(), "it is a folder, not a file" },
        { "/dev/null", "it is a device, not a file" },
        { dir.file("missing.png"), "there is no such file" },
    };
    for (auto const& k : kinds) {
        EXPECT_FALSE(RegularFile::check(k.path, reason)) << k.path;
        EXPECT_EQ(reason, k.reason) << k.path;
    }

    // A drawing path stored in a session, a field or dictionary asset, a scenario typed
    // on the command line: each names the FIFO and none waits for a writer.
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    ScenarioRunner runner(app.engine());
    struct Opener {
        char const* what;
        std::function<bool()> open;
    } const openers[] = {
        { "a picture", [&] { return !Picture::load(fifo).isNull(); } },
        { "an image control", [&] { return Image().setPicture(fifo); } },
        { "a deviation field", [&] {
             std::string error;
             return DeviationField::load(fifo, error).has_value();
         } },
        { "the dictionary", [&] {
             EstadoJuego estado(fifo);
             estado.Reader();
             return !estado.languages.empty();
         } },
        { "a scenario", [&] { return runner.runFile(fifo).ok; } },
    };
    for (auto const& o : openers) {
        SCOPED_TRACE(o.what);
        Log::beginCapture();
        bool opened = true;
        EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] { opened = o.open(); })) << "it waited for a writer";
        EXPECT_FALSE(opened);
    }
    EXPECT_EQ(runner.runFile(fifo).message, fifo + ": it is a FIFO, not a scenario file");
}
