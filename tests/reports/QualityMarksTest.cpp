#include "reports/QualityMarks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/TextAudit.h"
#include "platform/ui/Label.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Platform;

// Lines wrapped whole, each in a row of its own height, as many as the room holds with
// the row that counts the rest; none of them is cut or printed over another, at the
// frame's size and at a window's larger one.
TEST(QualityMarks, WrappedLinesTakeTheRoomTheyNeedAndTheRestAreCounted)
{
    std::string const largo = "Graphomotor drawing, Repetition 1: Frames over 50 ms: 12 (longest 1235 ms); "
                              "Screen size chosen by hand (201.8 pixels per inch); Touches left out: 3";
    struct Caso {
        float room;
        std::vector<std::string> lines;
        std::vector<std::string> shown;
    };
    for (auto const& c : std::initializer_list<Caso> {
             { 400, { largo, "Eye-hand coordination, Repetition 1: Touches left out: 2" },
                 { largo, "Eye-hand coordination, Repetition 1: Touches left out: 2" } },
             // The long line alone takes three lines of some 40 units: with four of them
             // only the first fits beside the row that counts the other three.
             { 200, { largo, largo, largo, largo }, { largo, "3 more with a warning" } },
             { 0, { largo }, { "1 more with a warning" } },
         }) {
        SCOPED_TRACE(c.room);
        Testing::EngineFixture f;
        float used = 0;
        f.engine->setSceneList({ "A" });
        f.engine->registerScene("A", [&](Object& root) {
            auto& lista = root.addChild("avisos", Rect::anchored(0, 0, 380, 300, 860, 32));
            used = QualityMarks::fillWrapped(lista, "[3]", c.lines, "{0} more with a warning", 28, c.room);
            lista.setRect(Rect::anchored(0, 0, 380, 300, 860, used));
        });
        f.engine->loadSceneNow("A");
        f.frames(1);
        if (c.room > 0) {
            EXPECT_LE(used, c.room);
        }
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            auto* texto = f.engine->find("calidadTexto[3][" + std::to_string(k) + "]");
            ASSERT_NE(texto, nullptr) << k;
            EXPECT_EQ(texto->get<Label>()->text(), c.shown[k]);
        }
        EXPECT_EQ(f.engine->find("calidad[3][" + std::to_string(c.shown.size()) + "]"), nullptr);
        for (auto [w, h] : { std::pair { 1620, 1080 }, std::pair { 2560, 1600 } }) {
            f.engine->setResolution(w, h);
            auto audit = f.engine->auditText();
            EXPECT_TRUE(audit.cutTexts().empty()) << w << ": " << audit.cutTexts().front();
            EXPECT_TRUE(audit.overlappingTexts().empty()) << w << ": " << audit.overlappingTexts().front();
        }
    }
}
