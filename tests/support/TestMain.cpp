#include "platform/services/Log.h"

#include <QApplication>
#include <gtest/gtest.h>

// Tests run without a window; the engine, the chart and image code still need a Qt
// application object for fonts and painting.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Qt starts threads; a forked child must re-run the program rather than copy them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Platform::Log::setQuiet(qEnvironmentVariableIsSet("MAREVO_TEST_QUIET"));
    return RUN_ALL_TESTS();
}
