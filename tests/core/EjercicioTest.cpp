/*
 * Checks how a results string, parts separated by semicolons, becomes numbers and, for exercise id
 * 4, four trailing image paths. The constructor and setResultados both parse, and parsing again
 * replaces the numbers, paths and list of bad parts left by the previous string.
 */
#include "core/Ejercicio.h"

#include "platform/services/Log.h"

#include <gtest/gtest.h>

TEST(Ejercicio, ResultsStringsGiveTheirNumbers)
{
    struct Case {
        int id;
        char const* text;
        std::vector<float> numbers;
    };
    // A lone separator makes two empty parts: the first counts as 0 and the last is dropped, while
    // an empty string gives no numbers.
    Case const cases[] = {
        { 0, "12;1;0.85;0.3;0.55;", { 12, 1, 0.85f, 0.3f, 0.55f } },
        { 0, "0;1;0;0;", { 0, 1, 0, 0 } },
        { 3, "2.5;10.1;1;1E-05;", { 2.5f, 10.1f, 1, 1e-5f } },
        { 5, "-1.5;32;1;0;1.234568E+07;", { -1.5f, 32, 1, 0, 12345680.0f } },
        { 0, "", {} },
        { 1, ";", { 0 } },
        // The last part is the one after the final separator, never a number.
        { 0, "1;2", { 1 } },
    };
    for (auto const& c : cases) {
        Ejercicio ejercicio(c.id, 7, c.text);
        EXPECT_EQ(ejercicio.stringResultados, c.text);
        EXPECT_EQ(ejercicio.resultados, c.numbers) << c.text;
        EXPECT_EQ(ejercicio.idEjercicio, c.id);
        EXPECT_EQ(ejercicio.idSesion, 7);
    }
}

TEST(Ejercicio, GraphomotorPathsStandBeforeTheFinalSeparator)
{
    // Thirteen numbers come first, then the four paths; the doubled separator at the end leaves
    // the fourth path empty.
    Ejercicio drawn(4, 2, "1.5;2;3;4;1;1;1;1;0;1;2;1;1;/d/M.png;/d/3.png;/d/S.png;;");
    EXPECT_EQ(drawn.resultados, (std::vector<float> { 1.5f, 2, 3, 4, 1, 1, 1, 1, 0, 1, 2, 1, 1 }));
    EXPECT_EQ(drawn.pathM, "/d/M.png");
    EXPECT_EQ(drawn.path3, "/d/3.png");
    EXPECT_EQ(drawn.pathS, "/d/S.png");
    EXPECT_EQ(drawn.pathEspira, "");

    Ejercicio empty(4, 2, "");
    EXPECT_TRUE(empty.resultados.empty());
    EXPECT_EQ(empty.pathM + empty.path3 + empty.pathS + empty.pathEspira, "");

    // Too short to hold four paths: whatever is there is taken, nothing is read past the start.
    Ejercicio shortOne(4, 2, "a;b;");
    // Paths are assigned from the end backwards: b is the fourth, a the third, and the first two
    // stay empty.
    EXPECT_TRUE(shortOne.resultados.empty());
    EXPECT_EQ(shortOne.pathS, "a");
    EXPECT_EQ(shortOne.pathEspira, "b");
    EXPECT_EQ(shortOne.pathM, "");

    // Another id never takes paths, and a new string drops the old ones.
    drawn.idEjercicio = 0;
    drawn.setResultados("1;2;");
    EXPECT_EQ(drawn.pathM, "");
    EXPECT_EQ(drawn.resultados, (std::vector<float> { 1, 2 }));
}

TEST(Ejercicio, PartsThatAreNotNumbersCountAsZeroAndAreLogged)
{
    // Capture must begin before construction, since the constructor does the parsing and logging.
    Platform::Log::beginCapture();
    Ejercicio ejercicio(0, 1, "1;x;;3,5;4;");
    // Bad parts hold their place as 0, so 4 stays at index 4; a decimal comma makes 3,5 a bad
    // part.
    EXPECT_EQ(ejercicio.resultados, (std::vector<float> { 1, 0, 0, 0, 4 }));
    EXPECT_EQ(ejercicio.partesNoNumericas, (std::vector<int> { 1, 2, 3 }));
    ejercicio.setResultados("1;2;");
    EXPECT_TRUE(ejercicio.partesNoNumericas.empty());
    EXPECT_TRUE(Platform::Log::contains("\"x\""));
    EXPECT_TRUE(Platform::Log::contains("\"3,5\""));
    EXPECT_TRUE(Platform::Log::contains("1;x;;3,5;4;"));
}

TEST(Ejercicio, PlannedExerciseHasNoResults)
{
    Ejercicio planned(3, 12);
    EXPECT_EQ(planned.idEjercicio, 3);
    EXPECT_EQ(planned.idSesion, 12);
    EXPECT_TRUE(planned.resultados.empty());
    EXPECT_TRUE(planned.stringResultados.empty());
}
