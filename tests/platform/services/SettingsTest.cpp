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

// Found by the settings fuzzer: a value that QSettings reads as a serialized picture
// stopped the program (QPixmap outside a GUI application). Such a line is left out.
TEST(Settings, ASerializedObjectInTheFileIsLeftOutAndThePlainValuesKept)
{
    Testing::TempDir dir;
    auto path = dir.file("settings.ini");
    Testing::writeFile(path, "[General]\ndpiDiagonal=10.1\ndpi=@Variant(\\0\\0\\0\\x41-Iny0)\nlogoUrl=https://x.org\n");
    Platform::Log::beginCapture();
    Settings settings(path);
    EXPECT_FALSE(settings.hasKey("dpi"));
    EXPECT_FLOAT_EQ(settings.getFloat("dpi", 96), 96);
    EXPECT_FLOAT_EQ(settings.getFloat("dpiDiagonal"), 10.1f);
    EXPECT_EQ(settings.getString("logoUrl"), "https://x.org");
    EXPECT_TRUE(Platform::Log::contains("held values that are no plain text or number (dpi); they are left out"));
    // A text of the program's own that begins with "@" is no object, and survives.
    settings.setString("tabletName", "@Variant(ward 3)");
    EXPECT_TRUE(settings.save());
    Settings again(path);
    EXPECT_EQ(again.getString("tabletName"), "@Variant(ward 3)");
}

TEST(Settings, ASerializedObjectInItsQuotedOrEscapedFormIsLeftOutToo)
{
    for (std::string line : { "dpi=\"@Variant(\\0\\0\\0\\x41-Iny0)\"", "dpi=\\x40Variant(\\0\\0\\0\\x41-Iny0)",
             "dpi=\\u0040Variant(\\0\\0\\0\\x41-Iny0)" }) {
        Testing::TempDir dir;
        auto path = dir.file("settings.ini");
        Testing::writeFile(path, "[General]\n" + line + "\ngrafoGrid=1\n");
        Settings settings(path);
        EXPECT_FALSE(settings.hasKey("dpi")) << line;
        EXPECT_FLOAT_EQ(settings.getFloat("grafoGrid"), 1) << line;
    }
}
