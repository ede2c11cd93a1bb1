/*
 * Drives DrawingViewer, which shows the four drawings of one graphomotor repetition at a time,
 * with files written to the fixture's folder. Rows are handed over through
 * grafromotricidadeHecho(), which keeps their sets of paths; SetScreenshots() then moves by an
 * amount and starts loading, and frames must run before the pictures can be checked. Visor builds
 * the objects the viewer works on, and the tests read the outcome from its fields.
 */
#include "reports/DrawingViewer.h"

#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

using Platform::Rect;

namespace {

struct Visor : Testing::EngineFixture {
    DrawingViewer* viewer { nullptr };
    Platform::Object* container { nullptr };

    Visor()
    {
        auto& root = engine->sceneRoot();
        // The viewer sits on a sibling of this object, not under it, so hiding the container does
        // not switch off the viewer's own object.
        container = &root.addChild("VisorDibujos");
        viewer = &root.addChild("screen").add<DrawingViewer>();
        for (int i = 0; i < 4; ++i)
            viewer->graphs.push_back(Platform::Ui::image(*container, "graphs[" + std::to_string(i) + "]",
                Rect::centered(200 + 300 * i, 400, 280, 200), "")
                                         .get<Platform::Image>());
        viewer->currentPath
            = Platform::Ui::label(*container, "currentPath", Rect::centered(800, 700, 400, 60), "")
                  .get<Platform::Label>();
        viewer->loadingScreenshot = &root.addChild("loadingScreenshot");
        // Off at the start, so that finding it on in step() shows that SetScreenshots() turned it
        // on.
        viewer->loadingScreenshot->setActive(false);
        viewer->textureDefault = services->resourcePath("results/sin_dibujo.png");
        viewer->setWord = "Repetition";
        frames(1);
    }

    std::string drawing(std::string const& name)
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(20, 20, 20));
        auto path = dir.file(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    static Ejercicio grafo(
        std::string const& m, std::string const& tres, std::string const& s, std::string const& e)
    {
        // Eight numbers come first and the four paths after them, in the order in which the
        // pictures show them.
        return Ejercicio(4, 1, "0.4;0.5;0.6;0.7;1;1;1;1;" + m + ";" + tres + ";" + s + ";" + e + ";");
    }

    // Steps and waits until the four pictures are loaded.
    void step(int amount)
    {
        // The loading sign must be on before any frame runs and off again within 70 frames, so the
        // paths are read only once loading has ended.
        viewer->SetScreenshots(amount);
        EXPECT_TRUE(viewer->loadingScreenshot->activeSelf());
        frames(70);
        EXPECT_FALSE(viewer->loadingScreenshot->activeSelf());
    }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (auto* g : viewer->graphs)
            out.push_back(g->path());
        return out;
    }
};

} // namespace

TEST(DrawingViewer, StepsForwardWrappingAndBackStayingOnTheFirstSet)
{
    Visor v;
    std::vector<Ejercicio> rows { Ejercicio(0, 1, "10;1;0.5;"), Visor::grafo(v.drawing("1m.png"), "", "", ""),
        Ejercicio(5, 1, "20;3;1;1;"), Visor::grafo(v.drawing("2m.png"), "", "", ""),
        Visor::grafo(v.drawing("3m.png"), v.drawing("33.png"), v.drawing("3s.png"), v.drawing("3e.png")) };
    v.viewer->grafromotricidadeHecho(rows);
    ASSERT_EQ(v.viewer->paths.size(), 3u) << "only the graphomotor rows, in stored order";
    EXPECT_TRUE(v.container->activeSelf());

    // Each amount counts from the set left by the step before, and the label is the index plus
    // one. From index 0 a step of 2 reaches index 2, labelled 3.
    struct Step {
        int amount;
        char const* label;
        char const* firstDrawing;
    } const steps[] = {
        { 0, "Repetition: 1", "1m.png" },
        { 1, "Repetition: 2", "2m.png" },
        { 1, "Repetition: 3", "3m.png" },
        { 1, "Repetition: 1", "1m.png" }, // forward from the last wraps to the first
        { -1, "Repetition: 1", "1m.png" }, // back from the first stays there
        { 2, "Repetition: 3", "3m.png" },
        { -1, "Repetition: 2", "2m.png" },
    };
    for (auto const& s : steps) {
        v.step(s.amount);
        EXPECT_EQ(v.viewer->currentPath->text(), s.label) << "after " << s.amount;
        EXPECT_EQ(v.shown().front(), v.dir.file(s.firstDrawing)) << "after " << s.amount;
    }
    // The table ends on the second set, so one more step shows the third, the only one with all
    // four paths filled.
    v.step(1);
    EXPECT_EQ(v.shown(),
        (std::vector<std::string> {
            v.dir.file("3m.png"), v.dir.file("33.png"), v.dir.file("3s.png"), v.dir.file("3e.png") }));
}

TEST(DrawingViewer, AnythingButADrawingShowsThePlaceholder)
{
    Visor v;
    std::filesystem::create_directory(v.dir.file("carpeta"));
    Testing::writeFile(v.dir.file("notas.png"), "not a picture at all");
    // An empty path, a folder, a text file named as a picture and a file that does not exist must
    // each give way to the placeholder; hasPicture() then confirms that the placeholder itself was
    // loaded.
    v.viewer->grafromotricidadeHecho(
        { Visor::grafo("", v.dir.file("carpeta"), v.dir.file("notas.png"), v.dir.file("no_existe.png")) });
    v.step(0);
    for (auto* g : v.viewer->graphs) {
        EXPECT_EQ(g->path(), v.viewer->textureDefault);
        EXPECT_TRUE(g->hasPicture());
    }
}

TEST(DrawingViewer, ASessionWithoutDrawingsHidesTheViewer)
{
    Visor v;
    v.viewer->grafromotricidadeHecho({ Ejercicio(0, 1, "10;1;0.5;") });
    EXPECT_FALSE(v.container->activeSelf());
    // With no sets there is nowhere to step: the index must stay 0, and the sign must not be left
    // on after the frames a load is given elsewhere.
    v.viewer->SetScreenshots(1);
    v.frames(70);
    EXPECT_FALSE(v.viewer->loadingScreenshot->activeSelf());
    EXPECT_EQ(v.viewer->currentIndex, 0);
    EXPECT_EQ(v.viewer->currentPath->text(), "");
}
