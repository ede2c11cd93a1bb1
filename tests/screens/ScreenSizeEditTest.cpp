#include "screens/ScreenSizeEdit.h"

#include "PantallaFixture.h"
#include "platform/services/Display.h"
#include "platform/services/Log.h"
#include "platform/services/Settings.h"
#include "platform/ui/Label.h"
#include "screens/SetResolution.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <cmath>

using namespace Platform;

namespace {

// A scene of its own with the size panel, reading the given size file.
struct Tamanos : Testing::EngineFixture {
    ScreenSizeEdit* edit { nullptr };

    explicit Tamanos(
        std::string const& lineas, std::optional<Display::Size> mayor = Display::Size { 1920, 1200 })
    {
        Testing::writeFile(dir.file("sizes.txt"), lineas);
        services->display().setLargestResolution(mayor);
        engine->setSceneList({ "A" });
        engine->registerScene("A", [this](Object& root) {
            auto& panel = root.addChild("sizes");
            ScreenSizeEdit::buildPanel(root, panel);
            edit = root.findChild("ScreenSizeEdit")->get<ScreenSizeEdit>();
            edit->archivoTamanos = "no-such-file.txt";
        });
        engine->loadSceneNow("A");
        frames(1);
        edit->readTextFile(dir.file("sizes.txt"));
    }

    std::vector<std::string> botones() const
    {
        std::vector<std::string> labels;
        for (auto const& b : engine->find("ScreenSizeHolder")->children())
            labels.push_back(b->getInChildren<Label>()->text());
        return labels;
    }
    // Presses the button of the size as the file gives it.
    void pulsar(std::string const& tamano)
    {
        ScenarioRunner runner(*engine);
        auto r = runner.runText("click @GetDpi(" + tamano + ")\n", "steps");
        ASSERT_TRUE(r.ok) << r.message;
    }
    float dpi() const { return services->settings().getFloat("dpi", 0); }
};

} // namespace

TEST(ScreenSizeEdit, TheStartScreenStoresTheMeasuredDensityAgainEachTimeItStarts)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    app.services().display().setDensity(Display::Density { 215, 217 });
    app.engine().runFrames(2, 1.0 / 60);
    EXPECT_FLOAT_EQ(app.services().settings().getFloat("dpi"), 216);

    app.services().settings().setFloat("dpi", 112.087f);
    app.engine().loadSceneNow("S1login");
    app.engine().runFrames(2, 1.0 / 60);
    EXPECT_FLOAT_EQ(app.services().settings().getFloat("dpi"), 216)
        << "the measured density replaces the chosen one";

    // A display that reports no density leaves the stored one as it is.
    app.services().display().setDensity(std::nullopt);
    app.services().settings().setFloat("dpi", 150);
    Log::beginCapture();
    app.engine().loadSceneNow("S1login");
    app.engine().runFrames(2, 1.0 / 60);
    EXPECT_FLOAT_EQ(app.services().settings().getFloat("dpi"), 150);
    EXPECT_TRUE(Log::contains("reports no pixel density"));
    EXPECT_EQ(app.engine().screenWidth(), 1620);
    EXPECT_EQ(app.engine().screenHeight(), 1080);
}

TEST(ScreenSizeEdit, ASizeButtonStoresTheDiagonalInFramebufferPixelsPerInchOfGlass)
{
    double const diagonal1920 = std::sqrt(1920.0 * 1920 + 1200.0 * 1200);
    double const diagonalFrame = std::sqrt(1620.0 * 1620 + 1080.0 * 1080);
    struct Caso {
        char const* what;
        std::optional<Display::Size> screen;
        std::optional<float> frameScale;
        int frameWidth, frameHeight;
        double dpi;
    } const casos[] = {
        // A 10.1" screen of 1920 x 1200 with a frame of its own size filling it.
        { "frame filling the screen", Display::Size { 1920, 1200 }, 1.f, 1920, 1200, diagonal1920 / 10.1 },
        // The 1620 x 1080 frame on the same screen, shown 1800 x 1200 between two bars: each
        // framebuffer pixel is 1800 / 1620 screen pixels wide.
        { "letter-boxed", Display::Size { 1920, 1200 }, 1620.f / 1800, 1620, 1080,
            diagonal1920 / 10.1 * 0.9 },
        // A window that shows the frame at half its size packs twice the pixels per inch.
        { "shown at half size", Display::Size { 1920, 1200 }, 2.f, 1620, 1080, diagonal1920 / 10.1 * 2 },
        // Without a window the frame stands for the whole screen.
        { "no window", Display::Size { 1920, 1200 }, std::nullopt, 1620, 1080, diagonalFrame / 10.1 },
        { "no resolution", std::nullopt, 0.9f, 1620, 1080, diagonalFrame / 10.1 },
    };
    for (auto const& caso : casos) {
        Tamanos t("10.1\r\n12.2\n\n", caso.screen);
        t.services->display().setFrameScale(caso.frameScale);
        t.engine->setResolution(caso.frameWidth, caso.frameHeight);
        EXPECT_EQ(t.botones(), (std::vector<std::string> { "10.1\"", "12.2\"", "Measured" })) << caso.what;
        EXPECT_EQ(t.edit->SupportedSizes, (std::vector<std::string> { "10.1", "12.2" })) << caso.what;
        t.pulsar("10.1");
        EXPECT_NEAR(t.dpi(), caso.dpi, 1e-3) << caso.what;
        EXPECT_FLOAT_EQ(t.edit->dpi, t.dpi()) << caso.what;
        EXPECT_FALSE(t.engine->find("sizes")->activeSelf()) << caso.what << ": the panel closes";
    }
    // The filling case is the full ratio, twice what the halved rule stored (112.087).
    EXPECT_NEAR(diagonal1920 / 10.1, 224.174, 1e-3);
}

TEST(ScreenSizeEdit, ANewScaleRecomputesTheDensityFromTheSourceItCameFrom)
{
    Tamanos t("10.1\n");
    auto& display = t.services->display();
    display.setFrameScale(0.9f);
    display.setDensity(Display::Density { 300, 300 });
    t.pulsar("10.1");
    double const elegida = std::sqrt(1920.0 * 1920 + 1200.0 * 1200) / 10.1;
    ASSERT_NEAR(t.dpi(), elegida * 0.9, 1e-3);

    // The window is made half as large: the chosen diagonal stays the source, and the
    // measurement the window reports with the new scale does not replace it.
    display.setFrameScale(1.8f);
    display.setDensity(Display::Density { 600, 600 });
    ScreenSizeEdit::recomputeStoredDensity(*t.services, 1620, 1080);
    EXPECT_NEAR(t.dpi(), elegida * 1.8, 1e-3);

    // "Measured" goes back to what the display reports; from then on a new scale
    // recomputes the measured density.
    ASSERT_TRUE(t.edit->useMeasured());
    EXPECT_FLOAT_EQ(t.dpi(), 600);
    display.setDensity(Display::Density { 150, 152 });
    ScreenSizeEdit::recomputeStoredDensity(*t.services, 1620, 1080);
    EXPECT_FLOAT_EQ(t.dpi(), 151);
}

TEST(ScreenSizeEdit, ADiagonalChosenByHandHoldsForItsScreenUntilMeasuredIsPressed)
{
    Tamanos t("10.1\n");
    auto& display = t.services->display();
    auto& settings = t.services->settings();
    display.setFrameScale(1.f);
    display.setDensity(Display::Density { 100, 100 });
    display.setScreenIdentity("HDMI-1 1920x1200 px 508x317 mm");
    t.pulsar("10.1");
    // sqrt(1920^2 + 1200^2) = 2264.15 pixels over 10.1 inches.
    double const elegida = 2264.15 / 10.1;
    ASSERT_NEAR(t.dpi(), elegida, 0.01);

    // The start screen starting again keeps the hand choice on the same screen.
    t.engine->loadSceneNow("A");
    t.frames(2);
    EXPECT_NEAR(t.dpi(), elegida, 0.01);
    EXPECT_FLOAT_EQ(settings.getFloat(ScreenSizeEdit::chosenDiagonalKey), 10.1f);

    // Another screen (another name, or the same one reporting another size) starts from
    // its own measurement; back on the first, its choice is in force again.
    for (char const* otra : { "DP-2 1920x1200 px 508x317 mm", "HDMI-1 1920x1200 px 217x136 mm" }) {
        display.setScreenIdentity(otra);
        ScreenSizeEdit::recomputeStoredDensity(*t.services, 1620, 1080);
        EXPECT_FLOAT_EQ(t.dpi(), 100) << otra;
        EXPECT_FLOAT_EQ(settings.getFloat(ScreenSizeEdit::chosenDiagonalKey), 0) << otra;
    }
    display.setScreenIdentity("HDMI-1 1920x1200 px 508x317 mm");
    ScreenSizeEdit::recomputeStoredDensity(*t.services, 1620, 1080);
    EXPECT_NEAR(t.dpi(), elegida, 0.01);

    // Measured forgets this screen's choice only.
    t.edit->readTextFile(t.dir.file("sizes.txt"));
    display.setScreenIdentity("DP-2 1920x1200 px 508x317 mm");
    t.pulsar("10.1");
    display.setScreenIdentity("HDMI-1 1920x1200 px 508x317 mm");
    ASSERT_TRUE(t.edit->useMeasured());
    t.engine->loadSceneNow("A");
    t.frames(2);
    EXPECT_FLOAT_EQ(t.dpi(), 100);
    EXPECT_EQ(ScreenSizeEdit::chosenDiagonalFor(settings, "HDMI-1 1920x1200 px 508x317 mm"), std::nullopt);
    EXPECT_EQ(ScreenSizeEdit::chosenDiagonalFor(settings, "DP-2 1920x1200 px 508x317 mm"), 10.1f);

    // Without a reported density there is nothing to go back to: the stored one stays.
    display.setDensity(std::nullopt);
    settings.setFloat("dpi", 150);
    EXPECT_FALSE(t.edit->useMeasured());
    EXPECT_FLOAT_EQ(t.dpi(), 150);
}

TEST(ScreenSizeEdit, ALineThatIsNoUsableSizeMakesAButtonThatDoesNothing)
{
    for (char const* linea : { "diez", "0", "-7", "1e30", "10,1" }) {
        Tamanos t(std::string(linea) + "\n");
        t.services->settings().setFloat("dpi", 150);
        t.services->settings().setFloat(ScreenSizeEdit::chosenDiagonalKey, 12.2f);
        ASSERT_EQ(t.botones().size(), 2u) << linea << ": the size and Measured";
        t.pulsar(linea);
        EXPECT_FLOAT_EQ(t.dpi(), 150) << linea;
        EXPECT_TRUE(t.engine->find("sizes")->activeSelf()) << linea;
        EXPECT_EQ(Display::storedDensity(t.services->settings()), 150.f);
        EXPECT_FLOAT_EQ(t.services->settings().getFloat(ScreenSizeEdit::chosenDiagonalKey), 12.2f) << linea;
    }
    // Nothing stored at all reads as no density, so no length is divided by zero.
    Tamanos t("10.1\n");
    EXPECT_EQ(Display::storedDensity(t.services->settings()), std::nullopt);
    t.services->settings().setFloat("dpi", 0);
    EXPECT_EQ(Display::storedDensity(t.services->settings()), std::nullopt);
}

TEST(SetResolution, GivesBackTheResolutionOfStartUp)
{
    Pantalla p;
    p.estado().width = 1280;
    p.estado().height = 800;
    p.engine().setSceneList({ "S1login", "R" });
    p.engine().registerScene("R", [](Object& root) { root.addChild("r").add<SetResolution>(); });
    p.engine().loadSceneNow("R");
    p.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(p.engine().screenWidth(), 1280);
    EXPECT_EQ(p.engine().screenHeight(), 800);
}

TEST(ReglaDensidad, TheBarIsFiveCentimetresOfFramebufferPixelsByTheStoredDensity)
{
    Pantalla p;
    // 254 pixels per inch: 5 cm are exactly 500 framebuffer pixels.
    p.app.services().settings().setFloat("dpi", 254);
    p.pasos("click @toggleSizes\n");
    p.engine().render();
    QImage const& frame = p.engine().framebuffer();
    Box bar = p.objeto("ReglaDensidad").box();
    float scale = p.engine().canvasScale();
    int y = static_cast<int>(frame.height() - (bar.y + bar.height * 0.65f) * scale);
    int first = -1, last = -1;
    for (int x = 0; x < frame.width(); ++x) {
        if (qGray(frame.pixel(x, y)) < 100) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first, 500, 4);
}
