#include "platform/services/Settings.h"

#include "platform/services/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Platform::Settings;

TEST(Settings, AGarbageFileIsWrittenAnewAndTheLogSaysSo)
{
    Testing::TempDir dir;
    auto path = dir.file("settings.ini");
    Testing::writeFile(path, std::string("[General\n\x01\x02\xff=dpi=\n=== garbage\0\x7f[", 28));
    Platform::Log::beginCapture();
    {
        Settings settings(path);
        settings.setFloat("dpi", 160.5f);
        EXPECT_TRUE(settings.save());
    }
    EXPECT_TRUE(Platform::Log::contains("could not be read as settings"));
    EXPECT_FALSE(Platform::Log::contains("cannot write"));
    Settings again(path);
    EXPECT_FLOAT_EQ(again.getFloat("dpi"), 160.5f);
}

TEST(Settings, AFileThatCannotBeWrittenIsLoggedAsSuch)
{
    Testing::TempDir dir;
    // A folder where the file should be: no one, root included, can write it.
    auto path = dir.file("settings.ini");
    std::filesystem::create_directory(path);
    Platform::Log::beginCapture();
    Settings settings(path);
    settings.setFloat("dpi", 100);
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(Platform::Log::contains("cannot write"));
}
