/*
 * Runs the step that turns one exercise's measurements into the semicolon text stored with a run,
 * and checks that text by literal comparison and by parsing it back. A table of cases fills a
 * Mediciones, CadenaResultados::construir writes it in the layout chosen by exercise id, and an
 * Ejercicio built from the result must find the same count of numbers and the same drawing paths.
 * Writer and reader share nothing but the order of the cells, so a changed layout has to change on
 * both sides. The list helpers and the rounding helpers of DatosQueGuardar are tested on their own
 * below.
 */
#include "flow/CadenaResultados.h"

#include "core/Ejercicio.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Log.h"

#include <functional>
#include <gtest/gtest.h>

using Platform::Log;

namespace {

// One row of the table: medir sets just the fields that matter, and numeros is what the reader
// must count as numbers. Text cells stay out of that count: the graphomotor row has 4 + 5 + 4 = 13
// numbers, followed by four path cells.
struct Caso {
    char const* nombre;
    int id;
    std::function<void(Mediciones&)> medir;
    char const* cadena;
    size_t numeros;
};

} // namespace

TEST(CadenaResultados, EveryExerciseWritesItsValuesInOrderEachFollowedByASeparator)
{
    Caso const casos[] = {
        { "tapping without taps", 0, [](Mediciones& m) { m.repetitions[0] = 1; }, "0;1;0;0;", 4 },
        { "tapping", 0,
            [](Mediciones& m) {
                m.numToques = 12;
                m.repetitions[0] = 1;
                m.tiempoReaccion = 0.85f;
                m.tiempoToques = { 0.3f, 0.55f };
            },
            "12;1;0.85;0.3;0.55;", 5 },
        { "finger movements", 1,
            [](Mediciones& m) {
                m.toquesDedos = { 9, 8, 7, 6, 5 };
                m.repetitions = { 1, 1, 1, 1, 1 };
            },
            "9;8;7;6;5;1;1;1;1;1;0;", 11 },
        { "pinch", 2,
            [](Mediciones& m) {
                // Minima are written before maxima, then five repetitions and four false
                // positives: 4 + 4 + 5 + 4 = 17 numbers.
                m.minimos = { 1.2f, 1.1f, 1, 0.9f };
                m.maximos = { 8.5f, 7.25f, 6, 5.5f };
                m.repetitions = { 1, 2, 1, 1, 0 };
                m.falsosPositivosPinza = { 0, 1, 0, 2 };
            },
            "1.2;1.1;1;0.9;8.5;7.25;6;5.5;1;2;1;1;0;0;1;0;2;", 17 },
        { "flexion-extension", 3,
            [](Mediciones& m) {
                m.areaMinima = 0.1f;
                m.areaMaxima = 3;
                m.repetitions[0] = 4;
                // A third needs rounding: seven significant digits are written, 0.3333333, with a
                // point as the decimal mark.
                m.tiempoFyE = 1.0f / 3;
            },
            "0.1;3;4;0.3333333;", 4 },
        { "graphomotor without the spiral", 4,
            [](Mediciones& m) {
                m.errorGrafo = { 1.5f, 2, 0.7f, 0 };
                m.repetitions = { 1, 1, 1, 0, 0 };
                m.grafoDiscontinuo = { 1, 2, 1, 0 };
                // The missing fourth path still gets its separator, hence the double semicolon at
                // the end, and the other paths keep their positions.
                m.pathGrafo = { "/d/M.png", "/d/3.png", "/d/S.png", "" };
            },
            "1.5;2;0.7;0;1;1;1;0;0;1;2;1;0;/d/M.png;/d/3.png;/d/S.png;;", 13 },
        { "eye-hand coordination without entries", 5,
            [](Mediciones& m) {
                m.tiempoTodosPulsados = 18.25f;
                m.contadorBotonesTiempoMaximo = 32;
                m.repetitions[0] = 1;
                m.toquesFueraDelospuntos = 3;
            },
            "18.25;32;1;3;0;", 5 },
        { "tiny, huge and negative values", 5,
            [](Mediciones& m) {
                // Very small and very large values switch to exponent form, 1E-05 and
                // 1.234568E+07, the latter rounded from 12345678 to seven digits. The reader must
                // accept that form too.
                m.tiempoTodosPulsados = 0.00001f;
                m.contadorBotonesTiempoMaximo = -2;
                m.tiempoToquesPurdue = { 12345678, -0.5f };
            },
            "1E-05;-2;0;0;1.234568E+07;-0.5;", 6 },
    };
    for (auto const& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from fresh measurements, so nothing set by an earlier row leaks into
        // the next text.
        Mediciones m;
        caso.medir(m);
        std::string cadena = CadenaResultados::construir(m, caso.id);
        EXPECT_EQ(cadena, caso.cadena);
        // What every results screen reads back from it.
        Ejercicio leido(caso.id, 1, cadena);
        EXPECT_EQ(leido.resultados.size(), caso.numeros);
    }
}

TEST(CadenaResultados, TheDrawingPathsReadBackIntoTheirFields)
{
    Mediciones m;
    m.pathGrafo = { "/d/M.png", "/d/3.png", "/d/S.png", "" };
    Ejercicio leido(4, 1, CadenaResultados::construir(m, 4));
    EXPECT_EQ(leido.pathM, "/d/M.png");
    EXPECT_EQ(leido.path3, "/d/3.png");
    EXPECT_EQ(leido.pathS, "/d/S.png");
    EXPECT_EQ(leido.pathEspira, "");
}

TEST(CadenaResultados, AnUnknownExerciseGivesNoTextAndTheLogLine)
{
    // Layouts exist for 0 to 5; -1 and 6 are the nearest ids outside that range.
    for (int id : { -1, 6, 99 }) {
        Log::beginCapture();
        EXPECT_EQ(CadenaResultados::construir(Mediciones {}, id), "");
        EXPECT_TRUE(Log::contains("there is no results layout for exercise")) << id;
    }
}

TEST(CadenaResultados, HelpersWriteZeroForAnEmptyListAndEveryElementOtherwise)
{
    // An empty list becomes a single zero cell, whereas an empty string inside a list keeps an
    // empty cell, as in "a;;c;".
    EXPECT_EQ(DatosQueGuardar::listToString({}), "0;");
    EXPECT_EQ(DatosQueGuardar::listToString({ 0.2f, 12 }), "0.2;12;");
    EXPECT_EQ(DatosQueGuardar::arrayIntToString({}), "0;");
    std::array<int, 3> enteros { -1, 0, 7 };
    EXPECT_EQ(DatosQueGuardar::arrayIntToString(enteros), "-1;0;7;");
    std::array<float, 2> reales { 2.5f, 0.3333333f };
    EXPECT_EQ(DatosQueGuardar::arrayFloatToString(reales), "2.5;0.3333333;");
    std::array<std::string, 3> textos { "a", "", "c" };
    EXPECT_EQ(DatosQueGuardar::arrayStringToString(textos), "a;;c;");
    EXPECT_EQ(DatosQueGuardar::arrayStringToString({}), "0;");
}

// The value is scaled, rounded to a whole number and scaled back. 0.25 x 10 = 2.5 goes to the even
// 2, giving 0.2. 0.35f lies just under 0.35, but its product with 10 is exactly 3.5 in single
// precision and gives 0.4; in double precision it would stay below the half and give 0.3.
TEST(DatosQueGuardar, TruncateRoundsInSinglePrecisionHalvesToEven)
{
    struct {
        float valor;
        float uno;
        float dos;
    } const casos[] = {
        { 0.25f, 0.2f, 0.25f },
        { 0.35f, 0.4f, 0.35f },
        { 2.25f, 2.2f, 2.25f },
        { 0.125f, 0.1f, 0.12f },
        { -0.25f, -0.2f, -0.25f },
        { 1.26f, 1.3f, 1.26f },
        { 17.999f, 18, 18 },
    };
    for (auto const& c : casos) {
        EXPECT_FLOAT_EQ(DatosQueGuardar::Truncate1(c.valor), c.uno) << c.valor;
        EXPECT_FLOAT_EQ(DatosQueGuardar::Truncate2(c.valor), c.dos) << c.valor;
    }
}
