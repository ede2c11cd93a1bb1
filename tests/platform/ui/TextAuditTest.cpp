#include "platform/engine/TextAudit.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// One scene built by the test, audited as the scenario runner audits every screenshot.
struct AuditedScene : Testing::EngineFixture {
    explicit AuditedScene(std::function<void(Object&)> build)
    {
        engine->setSceneList({ "A" });
        engine->registerScene("A", std::move(build));
        engine->loadSceneNow("A");
        frames(1);
    }
    TextAudit audit() { return engine->auditText(); }
};

} // namespace

TEST(TextAudit, TheSmallestSizeHasACapHeightOf25MillimetresOnA101InchTablet)
{
    // The 1080 units of the frame span the height of a 16:10 screen of 10.1": 10.1 x 10 /
    // sqrt(16^2 + 10^2) inches = 135.97 mm, 0.12590 mm a unit.
    double const millimetresPerUnit = 10.1 * 10 / std::sqrt(16.0 * 16 + 10 * 10) * 25.4 / 1080;
    EXPECT_NEAR(millimetresPerUnit, 0.1259, 0.0001);
    QFont font(Theme::fontFamily());
    font.setPixelSize(static_cast<int>(Theme::textMinimum));
    double cap = QFontMetricsF(font).capHeight() * millimetresPerUnit;
    EXPECT_GE(cap, 2.5);
    // One size smaller would be below it: the minimum is the least that holds.
    font.setPixelSize(static_cast<int>(Theme::textMinimum) - 1);
    EXPECT_LT(QFontMetricsF(font).capHeight() * millimetresPerUnit, 2.5);
}

TEST(TextAudit, FindsTextsTooSmallPrintedOverEachOtherOrCutShort)
{
    AuditedScene s([](Object& root) {
        Ui::label(root, "small", Rect::centered(300, 900, 400, 60), "Small print", Theme::textMinimum - 4);
        Ui::label(root, "title", Rect::centered(800, 600, 500, 60), "A title of the screen");
        // Its box overlaps the title's, and its letters stand over the title's.
        Ui::label(root, "name", Rect::centered(900, 610, 500, 60), "A patient's name");
        // Beside the title, boxes touching: no letter touches.
        Ui::label(root, "beside", Rect::centered(800, 540, 500, 60), "Under the title");
        Ui::label(
            root, "long", Rect::centered(300, 200, 200, 40), "A caption far too long for its small box");
        auto& elided
            = Ui::label(root, "typed", Rect::centered(300, 100, 200, 40), "A typed name far too long");
        elided.get<Label>()->setElide(true);
    });
    auto audit = s.audit();
    auto small = audit.textsSmallerThan(Theme::textMinimum);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_NE(small[0].find("\"small\""), std::string::npos) << small[0];

    auto overlaps = audit.overlappingTexts();
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_NE(overlaps[0].find("\"title\""), std::string::npos);
    EXPECT_NE(overlaps[0].find("\"name\""), std::string::npos);

    // The caption shrinks no further than the smallest size, then ends in an ellipsis;
    // a name meant to be shortened is no fault.
    auto cut = audit.cutTexts();
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0].find("\"long\""), std::string::npos) << cut[0];
    for (auto const& t : audit.texts()) {
        if (t.owner == "long") {
            EXPECT_FLOAT_EQ(t.size, Theme::textMinimum);
            EXPECT_EQ(t.text.substr(t.text.size() - 3), "\u2026");
        }
    }
}

TEST(TextAudit, WhatAnOpaquePanelCoversIsNoOverlapAndATranslucentOneHidesNothing)
{
    AuditedScene s([](Object& root) {
        Ui::label(root, "under", Rect::centered(800, 540, 900, 60), "A long line of text under a dialog");
        auto& veil = Ui::panel(root, "veil", Rect::fill(), Theme::text().withAlpha(0.4f), 0);
        auto& dialog = Ui::panel(veil, "dialog", Rect::centered(800, 540, 400, 300), Theme::surface());
        Ui::label(dialog, "question", Rect::fill(20), "Delete?", Theme::textLarge);
    });
    auto audit = s.audit();
    EXPECT_TRUE(audit.overlappingTexts().empty()) << audit.overlappingTexts().front();
    // The line still shows on both sides of the dialog, through the veil.
    bool under = false;
    for (auto const& t : audit.texts())
        under = under || t.owner == "under";
    EXPECT_TRUE(under);
}

TEST(TextAudit, ATextBreaksIntoTheSameLinesInAWindowOfAnyScale)
{
    // A caption of three lines at the smallest size, in a box just tall enough: drawn at
    // the scale of a 1280 x 720 and of a 1920 x 1200 window, as at the frame's, it is
    // neither smaller nor cut.
    AuditedScene s([](Object& root) {
        Ui::label(root, "caption", Rect::centered(800, 540, 180, 116), "Mean minimum distance (cm)",
            Theme::textMinimum);
    });
    for (auto [w, h] : { std::pair { 1620, 1080 }, std::pair { 1080, 720 }, std::pair { 1800, 1200 } }) {
        s.engine->setResolution(w, h);
        auto audit = s.audit();
        EXPECT_TRUE(audit.cutTexts().empty()) << w << " x " << h << ": " << audit.cutTexts().front();
        EXPECT_TRUE(audit.textsSmallerThan(Theme::textMinimum).empty()) << w << " x " << h;
        ASSERT_EQ(audit.texts().size(), 1u);
        EXPECT_EQ(audit.texts()[0].text, "Mean minimum distance (cm)");
    }
}

TEST(TextAudit, AFieldNotBeingEditedShowsTheStartOfALongTextEndingInAnEllipsis)
{
    std::string const name = "María Inmaculada Fernández-Villaverde Castellano";
    AuditedScene s([&name](Object& root) {
        auto& field = Ui::inputField(root, "campoNombre", Rect::centered(800, 540, 400, 88));
        field.get<InputField>()->setText(name);
    });
    auto audit = s.audit();
    ASSERT_EQ(audit.texts().size(), 1u);
    auto const& shown = audit.texts()[0].text;
    EXPECT_EQ(shown.rfind("María Inmaculada", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
}

TEST(TextAudit, ATextJudgedToFitItsBoxKeepsTheDescendersOfItsLastLine)
{
    // Open Sans stands 1.36 em a line, of which about 0.24 em above the accents holds no
    // letter: a line of 60 units fits a box of 70. The same words in a roomy box beside
    // it show how much ink they have; the tight one must lose none of it to the box.
    std::string const words = "gypsy quay jig";
    AuditedScene s([&words](Object& root) {
        Ui::panel(root, "page", Rect::fill(), Theme::surface(), 0);
        Ui::label(root, "tight", Rect::centered(400, 540, 700, 70), words, 60);
        Ui::label(root, "roomy", Rect::centered(1220, 540, 700, 300), words, 60);
    });
    auto ink = [&](int from, int to) {
        QImage frame = s.engine->framebuffer().convertToFormat(QImage::Format_Grayscale8);
        double sum = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = from; x < to; ++x)
                sum += 255 - qGray(frame.pixel(x, y));
        return sum;
    };
    auto audit = s.audit();
    for (auto const& t : audit.texts())
        EXPECT_FLOAT_EQ(t.size, 60) << t.owner << " is drawn at its own size, not shrunk";
    double tight = ink(0, 810), roomy = ink(810, 1620);
    ASSERT_GT(roomy, 0);
    EXPECT_NEAR(tight / roomy, 1.0, 0.02);
}

TEST(TextAudit, ADevelopersOverlayMayBeSmallAndLieOverTextsButIsNeverCut)
{
    AuditedScene s([](Object& root) {
        Ui::label(root, "instruction", Rect::centered(800, 540, 900, 60), "Trace the figure with one finger");
        auto& over = Ui::label(root, "overlay", Rect::centered(800, 540, 120, 40), "472.73", 21);
        over.get<Label>()->setDiagnostic(true);
        auto& cut = Ui::label(root, "overlayCut", Rect::centered(300, 200, 40, 30), "1234.56", 21);
        cut.get<Label>()->setDiagnostic(true);
        Ui::label(root, "small", Rect::centered(1300, 200, 300, 40), "Small print", 21);
    });
    auto audit = s.audit();
    auto small = audit.textsSmallerThan(Theme::textMinimum);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_NE(small[0].find("\"small\""), std::string::npos) << small[0];
    EXPECT_TRUE(audit.overlappingTexts().empty()) << audit.overlappingTexts().front();
    auto cut = audit.cutTexts();
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0].find("\"overlayCut\""), std::string::npos) << cut[0];
}
