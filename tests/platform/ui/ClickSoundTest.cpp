/*
 * Plays a click several times through the engine and checks that each play is counted, that the
 * log is not flooded where sound is unavailable, and that the sound file is a wave file.
 */
#include "platform/ui/ClickSound.h"

#include "platform/services/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(ClickSound, WithoutAnAudioOutputClicksAreCountedSilentAndLoggedAtMostOnce)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [](Object& root) { root.addChild("Music").add<ClickSound>("click.wav"); });
    f.engine->loadSceneNow("A");
    auto* sound = f.engine->find("Music")->get<ClickSound>();
    Log::beginCapture();
    for (int i = 0; i < 3; ++i)
        sound->play();
    f.frames(1);
    EXPECT_EQ(sound->plays(), 3);
    int lines = 0;
    // rfind() with position 0 tests for a prefix, so log lines from elsewhere are not counted.
    for (auto const& l : Log::captured())
        lines += l.rfind("ClickSound:", 0) == 0 ? 1 : 0;
    EXPECT_LE(lines, 1) << "one line a run, however many clicks";

    // The click itself: a short PCM wave file among the resources.
    std::string wav = Testing::readFile(f.services->resourcePath(sound->file()));
    ASSERT_GT(wav.size(), 1000u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // Bytes 4 to 7 of a RIFF file hold a size, so the type follows at 8.
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
}
