/*
 * Runs the tab capture against four plainly coloured tabs and reads the saved pictures back to see
 * what was cut out. The fixture stands in for the screen: the capture asks it to switch tabs
 * through one callback and hands over the file paths through another, and the fixture records
 * both. A capture needs frames to finish, so tests press the button and then step the engine.
 * Further tests cover repeated presses, folders that cannot be written and the scaling of the
 * height.
 */
#include "reports/TabSnapshots.h"

#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/SmallMount.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

using Platform::Color;
using Platform::Rect;

namespace {

// The colours lie far apart, so one pixel is enough to tell which tab a picture shows.
Color const tabColours[4] = { Color::rgb(30, 120, 220), Color::rgb(40, 170, 90), Color::rgb(240, 160, 20),
    Color::rgb(120, 60, 200) };

// Four tab pages that fill exactly the area between markers 1000 x 500 apart, a cover
// in red over everything, and the screen's own background elsewhere.
struct Capturas : Testing::EngineFixture {
    TabSnapshots* snapshots { nullptr };
    std::vector<Platform::Object*> tabs;
    std::vector<int> shown;
    std::optional<TabSnapshots::Paths> captured;
    std::vector<bool> coverUp;

    Capturas()
    {
        auto& root = engine->sceneRoot();
        for (int i = 0; i < 4; ++i)
            tabs.push_back(&Platform::Ui::panel(
                root, "tab" + std::to_string(i), Rect::centered(600, 450, 1000, 500), tabColours[i], 0));
        // The marker centres are the corners of the tabs: a centre of 600, 450 with a size of 1000
        // x 500 spans 100 to 1100 across and 200 to 700 down. Moving one without the other breaks
        // the corner checks.
        auto& m0 = root.addChild("limit0", Rect::centered(100, 200, 2, 2));
        auto& m1 = root.addChild("limit1", Rect::centered(1100, 700, 2, 2));
        auto& cover = Platform::Ui::panel(root, "Oclusion", Rect::fill(), Color::rgb(255, 0, 0), 0);
        cover.setActive(false);
        auto& popup = root.addChild("popupSaved", Rect::centered(800, 500, 100, 100));
        popup.setActive(false);
        snapshots = &root.addChild("screen").add<TabSnapshots>();
        snapshots->Oclusion = &cover;
        snapshots->popupSaved = &popup;
        snapshots->screenshotLimits = { &m0, &m1 };
        snapshots->drawn = tabs;
        // The closing slash matters, as the expected paths are this text followed directly by the
        // file name.
        snapshots->folder = dir.file("Imagenes") + "/";
        // Notes the tab and whether the cover was up at the moment of the switch, then shows that
        // tab alone.
        snapshots->changePanel = [this](int i) {
            shown.push_back(i);
            coverUp.push_back(snapshots->Oclusion->activeSelf());
            for (int k = 0; k < 4; ++k)
                tabs[k]->setActive(k == i);
        };
        snapshots->onCaptured = [this](TabSnapshots::Paths const& paths) { captured = paths; };
        frames(1);
    }

    void capture(std::array<bool, 6> done)
    {
        snapshots->exerciseDone = done;
        snapshots->buttonPrintDudodation(0);
        // The loop ends as soon as paths have been handed over, so a test that captures twice has
        // to reset them first, or the old ones would end it at once.
        for (int i = 0; i < 10 && !captured; ++i)
            frames(1);
        ASSERT_TRUE(captured) << "the capture never finished";
    }
};

// Adds up the differences of the three channels, from 0 for equal colours to 765. The tests allow
// less than 40, which leaves room for JPEG loss, while the red cover is 475 away from the green of
// tab 1.
int distance(QRgb a, Color b)
{
    return std::abs(qRed(a) - int(b.r * 255)) + std::abs(qGreen(a) - int(b.g * 255))
        + std::abs(qBlue(a) - int(b.b * 255));
}

} // namespace

TEST(TabSnapshots, CapturesTheAreaBetweenTheMarkersAt1840PixelsWideUnderTheCover)
{
    Capturas c;
    // A step button of the tab, which means nothing on paper, right where the centre is looked at.
    auto& step = Platform::Ui::panel(*c.tabs[1], "step", Rect::fill(100), Color::rgb(255, 0, 0), 0);
    c.snapshots->leftOut = { &step };
    // The window may not draw at all; the capture renders the frame by itself.
    c.engine->setRenderingEnabled(false);
    c.capture({ true, false, false, false, false, false });
    auto const& paths = *c.captured;
    EXPECT_EQ(paths[0], c.dir.file("Imagenes/0_image.jpg"));
    EXPECT_EQ(paths[1], c.dir.file("Imagenes/1_image.jpg"));
    QImage shot(QString::fromStdString(paths[1]));
    ASSERT_FALSE(shot.isNull());
    // The marked area of 1000 x 500 is scaled to a width of 1840, so its height becomes 500 x 1.84
    // = 920.
    EXPECT_EQ(shot.size(), QSize(1840, 920));
    // Every corner is the tab itself: the cut is exactly the marked area, and the cover
    // that stood over the screen all along is not in it.
    for (QPoint p : { QPoint(4, 4), QPoint(1835, 4), QPoint(4, 915), QPoint(1835, 915), QPoint(920, 460) })
        EXPECT_LT(distance(shot.pixel(p), tabColours[1]), 40) << p.x() << "," << p.y();
    EXPECT_TRUE(step.activeSelf()) << "the step is left out of the capture only";
    // Three switches: the patient tab, tab 1 for the first pair, and back to the patient tab.
    EXPECT_EQ(c.coverUp, (std::vector<bool> { true, true, true })) << "every tab switches under the cover";
    EXPECT_FALSE(c.snapshots->Oclusion->activeSelf()) << "and comes down after it";
    EXPECT_TRUE(c.snapshots->popupSaved->activeSelf());
    EXPECT_EQ(c.shown.back(), 0) << "the patient page is shown again";
}

TEST(TabSnapshots, TabsWithoutResultsAreSkippedAndTheirOldFilesRemoved)
{
    Capturas c;
    // A snapshot of tab 2 left by an earlier patient's report.
    std::filesystem::create_directories(c.dir.file("Imagenes"));
    Testing::writeFile(c.dir.file("Imagenes/2_image.jpg"), "someone else's page");
    // Results 0 and 5 belong to the first and third pair, so tabs 1 and 3 are captured after the
    // patient tab and tab 2 is passed over.
    c.capture({ true, false, false, false, false, true });
    auto const& paths = *c.captured;
    EXPECT_FALSE(paths[0].empty());
    EXPECT_FALSE(paths[1].empty());
    EXPECT_TRUE(paths[2].empty());
    EXPECT_FALSE(paths[3].empty());
    EXPECT_FALSE(std::filesystem::exists(c.dir.file("Imagenes/2_image.jpg")));
    EXPECT_EQ(c.shown, (std::vector<int> { 0, 1, 3, 0 }));
    EXPECT_LT(distance(QImage(QString::fromStdString(paths[3])).pixel(920, 460), tabColours[3]), 40);
}

TEST(TabSnapshots, APressDuringACaptureIsIgnored)
{
    Capturas c;
    c.snapshots->buttonPrintDudodation(0);
    c.snapshots->buttonPrintDudodation(0);
    int handed = 0;
    // The counter is put in place after both presses and still sees the result, because the paths
    // are handed over in a later frame.
    c.snapshots->onCaptured = [&](TabSnapshots::Paths const&) { ++handed; };
    c.frames(10);
    EXPECT_EQ(handed, 1);
}

TEST(TabSnapshots, AFolderThatCannotBeWrittenLeavesTheEntriesEmpty)
{
    Capturas c;
    Testing::writeFile(c.dir.file("Imagenes"), "a file where the folder should be");
    // The capture still has to hand over its paths, though all are empty; a caller that waits for
    // them is not left hanging.
    c.capture({ true, true, true, true, true, true });
    for (auto const& p : *c.captured)
        EXPECT_TRUE(p.empty()) << p;
}

// Provokes two different write errors on a small mounted disk. All four pictures fail, but the
// reason kept is that of the first one.
TEST(TabSnapshots, AFullDiskAndAReadOnlyFolderAreNamedInTheFailure)
{
    Capturas c;
    Testing::SmallMount disk(c.dir.file("Imagenes"), "size=256k");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    auto const first = disk.path + "/0_image.jpg";
    disk.fill();
    c.capture({ true, true, true, true, true, true });
    for (auto const& p : *c.captured)
        EXPECT_TRUE(p.empty()) << p;
    EXPECT_EQ(c.snapshots->failure, "cannot write the picture " + first + ": the disk is full");

    // Space is freed before the remount, while the disk can still be changed, so that the second
    // failure can only be due to the read-only folder.
    std::filesystem::remove(disk.path + "/filler");
    ASSERT_TRUE(disk.remountReadOnly());
    c.captured.reset();
    c.capture({ true, true, true, true, true, true });
    EXPECT_EQ(c.snapshots->failure, "cannot write the picture " + first + ": the folder is read-only");
}

TEST(TabSnapshots, SnapshotHeightFollowsTheMarkedArea)
{
    // The height is 1840 x h / w in whole pixels: 1540 x 700 gives 836.4 and becomes 836, and 3 x
    // 1 gives 613.3 and becomes 613.
    struct Case {
        int w, h, expected;
    } const cases[] = { { 1000, 500, 920 }, { 1540, 700, 836 }, { 1840, 1000, 1000 }, { 3, 1, 613 } };
    for (auto const& k : cases)
        EXPECT_EQ(TabSnapshots::scaledHeight(k.w, k.h), k.expected) << k.w << " x " << k.h;
}
