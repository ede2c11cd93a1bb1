/*
 * Opens a results screen with chosen exercise rows and compares the CSV text it builds with lines
 * put together by hand. An expected line has 28 cells: six for the patient, the session and the
 * repetition, then 22 of results, so the filled cells and the counts given to vacias() must add up
 * to 22.
 */
#include "platform/services/Log.h"
#include "support/PantallaConFilas.h"

using Testing::PantallaConFilas;

namespace {

// An empty cell is a space before its semicolon, not nothing at all.
std::string vacias(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " ;";
    return s;
}

// The caption line of an English export.
std::string const cabecera
    = "Name;Sex;Age;Pathology;Session-date;Repetitions;"
      "Tapping_Mean-taps-(n);"
      "Analytic-finger-movements_Thumb_Mean-taps-(n);"
      "Analytic-finger-movements_Index_Mean-taps-(n);"
      "Analytic-finger-movements_Middle_Mean-taps-(n);"
      "Analytic-finger-movements_Ring_Mean-taps-(n);"
      "Analytic-finger-movements_Little_Mean-taps-(n);"
      "Pinch_Index_Mean-minimum-distance-(cm);Pinch_Index_Mean-maximum-distance-(cm);"
      "Pinch_Middle_Mean-minimum-distance-(cm);Pinch_Middle_Mean-maximum-distance-(cm);"
      "Pinch_Ring_Mean-minimum-distance-(cm);Pinch_Ring_Mean-maximum-distance-(cm);"
      "Pinch_Little_Mean-minimum-distance-(cm);Pinch_Little_Mean-maximum-distance-(cm);"
      "Flexion-extension_Mean-minimum-area-(cm²);Flexion-extension_Mean-maximum-area-(cm²);"
      "Graphomotor-drawing_M_Mean-deviation-(cm);Graphomotor-drawing_3_Mean-deviation-(cm);"
      "Graphomotor-drawing_S_Mean-deviation-(cm);Graphomotor-drawing_Spiral_Mean-deviation-(cm);"
      "Eye-hand-coordination_Mean-time-(s);Eye-hand-coordination_Mean-points-pressed-(n);";

std::string const paciente = "Ana Pérez;1;71;Artrosis;05/03/2021 14:07;Mean;";

} // namespace

TEST(CsvResultados, ThreeTappingRowsAndOnePinchRow)
{
    PantallaConFilas s(
        { { 0, "10;1;0.5;" }, { 2, "1;2;3;4;8;9;10;11;1;1;0;2;" }, { 0, "12;1;" }, { 0, "14.5;1;" } });
    s.abrir();
    EXPECT_EQ(s.pantalla().csv.variablesCSV.size(), 3u);
    // The nth row of an exercise goes on the nth line, so four rows make three lines and the pinch
    // shares the first. Its parts are stored as four minimums, then four maximums, but come out in
    // pairs: 1;8;2;9. The mean counts only rows that exist: (10 + 12 + 14.5) / 3 = 12.16667, and
    // the single pinch row is unchanged.
    std::string const esperado = cabecera + "\n" + " ; ; ; ; ;1;10;" + vacias(5) + "1;8;2;9;3;10;4;11;"
        + vacias(8) + "\n" + " ; ; ; ; ;2;12;" + vacias(5 + 8 + 8) + "\n" + " ; ; ; ; ;3;14.5;"
        + vacias(5 + 8 + 8) + "\n" + paciente + "12.16667;" + vacias(5) + "1;8;2;9;3;10;4;11;" + vacias(8)
        + "\n";
    EXPECT_EQ(s.pantalla().csv.contenido(), esperado);
    EXPECT_EQ(std::count(cabecera.begin(), cabecera.end(), ';'), 28);
}

TEST(CsvResultados, ASessionWithoutRowsHasOnlyTheCaptionAndTheMeanLine)
{
    PantallaConFilas s({});
    s.abrir();
    EXPECT_EQ(s.pantalla().csv.contenido(), cabecera + "\n" + paciente + vacias(22) + "\n");
}

TEST(CsvResultados, TypedTextsCannotBreakTheColumnsOrBecomeFormulas)
{
    PantallaConFilas s({ { 5, "12.5;32;1;" } }, "=Suma;\"A\"");
    s.estado().usuarioActual.patologia = "-Artrosis";
    // A birth date without a year gives no age, so that cell is expected empty.
    s.estado().usuarioActual.fechaNacimiento = "5/3";
    s.abrir();
    std::string const contenido = s.pantalla().csv.contenido();
    // Searching from two before the end passes over the final newline and finds the one before the
    // last line.
    std::string const media = contenido.substr(contenido.rfind('\n', contenido.size() - 2) + 1);
    EXPECT_EQ(
        media, "\"'=Suma;\"\"A\"\"\";1; ;'-Artrosis;05/03/2021 14:07;Mean;" + vacias(20) + "12.5;32;\n");
}

TEST(CsvResultados, PartsThatAreNotNumbersAreEmptyCells)
{
    PantallaConFilas s({ { 3, "x;80;1;" }, { 3, "40;" } });
    s.abrir();
    auto const& lineas = s.pantalla().csv.variablesCSV;
    ASSERT_EQ(lineas.size(), 2u);
    // The x empties its own cell and leaves the 80 in its column; in the second row the absent
    // part does the same.
    EXPECT_EQ(lineas[0], " ; ; ; ; ;1;" + vacias(1 + 5 + 8) + " ;80;" + vacias(4 + 2));
    EXPECT_EQ(lineas[1], " ; ; ; ; ;2;" + vacias(1 + 5 + 8) + "40; ;" + vacias(4 + 2));
}
