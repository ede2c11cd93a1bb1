/*
 * Checks the semicolon-separated results of a session, first as text held by the opened screen and
 * then as a file on disk. PantallaConFilas takes exercise numbers with their stored rows, and the
 * patient is changed before abrir(), because opening the screen builds the text. Expected lines
 * are put together from the shared caption, the patient's cells and runs of empty cells. Pressing
 * bExportar writes that same text, and the tests then read the file, the path label, the notice
 * and the log.
 */
#include "platform/services/Log.h"
#include "support/PantallaConFilas.h"

#include <filesystem>

using Platform::Log;
using Testing::PantallaConFilas;

namespace {

// An empty cell is a space before its semicolon, so a bare ";;" would not match. Sums such as
// vacias(5 + 8 + 8 + 1) keep the skipped groups of columns apart.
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
      "Eye-hand-coordination_Mean-time-(s);Eye-hand-coordination_Mean-points-pressed-(n);"
      // The arm, after every exercise's columns.
      "Arm;";

std::string const paciente = "Ana Pérez;1;71;Artrosis;05/03/2021 14:07;Mean;";

} // namespace

TEST(ResultsCsv, ThreeTappingRowsAndOnePinchRow)
{
    PantallaConFilas s(
        { { 0, "10;1;0.5;" }, { 2, "1;2;3;4;8;9;10;11;1;1;0;2;" }, { 0, "12;1;" }, { 0, "14.5;1;" } });
    s.abrir();
    EXPECT_EQ(s.pantalla().csv.variablesCSV.size(), 3u);
    // The pinch run tested the ring finger 0 times: its cells are empty, not 3 and 10.
    // Tapping's mean: (10 + 12 + 14.5) / 3 = 12.16667.
    std::string const esperado = cabecera + "\n" + " ; ; ; ; ;1;10;" + vacias(5) + "1;8;2;9; ; ;4;11;"
        + vacias(8 + 1) + "\n" + " ; ; ; ; ;2;12;" + vacias(5 + 8 + 8 + 1) + "\n" + " ; ; ; ; ;3;14.5;"
        + vacias(5 + 8 + 8 + 1) + "\n" + paciente + "12.16667;" + vacias(5) + "1;8;2;9; ; ;4;11;" + vacias(8)
        + "Right arm;\n";
    EXPECT_EQ(s.pantalla().csv.contenido(), esperado);
    // 6 cells up to the repetition, 22 values and the arm make 29. The run and mean lines must
    // fill the same number, or values slide under a wrong caption.
    EXPECT_EQ(std::count(cabecera.begin(), cabecera.end(), ';'), 29);
}

TEST(ResultsCsv, ASessionWithoutRowsHasOnlyTheCaptionAndTheMeanLine)
{
    PantallaConFilas s({});
    s.abrir();
    EXPECT_EQ(s.pantalla().csv.contenido(), cabecera + "\n" + paciente + vacias(22) + "Right arm;\n");
}

TEST(ResultsCsv, TypedTextsCannotBreakTheColumnsOrBecomeFormulas)
{
    PantallaConFilas s({ { 5, "12.5;32;1;" } }, "=Suma;\"A\"");
    s.estado().usuarioActual.patologia = "-Artrosis";
    s.estado().usuarioActual.fechaNacimiento = "5/3";
    s.abrir();
    std::string const contenido = s.pantalla().csv.contenido();
    // The text ends in a newline, so the search starts one character before it; otherwise rfind
    // would stop there and media would be empty.
    std::string const media = contenido.substr(contenido.rfind('\n', contenido.size() - 2) + 1);
    // A leading = or - gets an apostrophe, so that a spreadsheet reads text. The name also holds a
    // semicolon and quotes, hence the outer quotes and the doubled inner ones. "5/3" gives no age,
    // so that cell is blank. Exercise 5 fills the last two of the 22 values, after 20 blanks.
    EXPECT_EQ(media,
        "\"'=Suma;\"\"A\"\"\";1; ;'-Artrosis;05/03/2021 14:07;Mean;" + vacias(20) + "12.5;32;Right arm;\n");
}

TEST(ResultsCsv, PartsThatAreNotNumbersAreEmptyCells)
{
    PantallaConFilas s({ { 3, "x;80;1;" }, { 3, "40;y;1;" } });
    s.abrir();
    auto const& lineas = s.pantalla().csv.variablesCSV;
    ASSERT_EQ(lineas.size(), 2u);
    // Only the unreadable part goes blank; 80 keeps its maximum column and the run keeps its line.
    // The cells add up as 6 + 14 + 2 + 7 = 29.
    EXPECT_EQ(lineas[0], " ; ; ; ; ;1;" + vacias(1 + 5 + 8) + " ;80;" + vacias(4 + 2 + 1));
    EXPECT_EQ(lineas[1], " ; ; ; ; ;2;" + vacias(1 + 5 + 8) + "40; ;" + vacias(4 + 2 + 1));
}

TEST(ResultsCsv, TheExportWritesTheFileAndAnotherExportReplacesIt)
{
    PantallaConFilas s(
        { { 0, "10;1;0.5;" }, { 2, "1;2;3;4;8;9;10;11;1;1;0;2;" }, { 0, "12;1;" }, { 0, "14.5;1;" } });
    s.abrir();
    // The pinch run tested the ring finger 0 times: its cells are empty, not 3 and 10.
    // Tapping's mean: (10 + 12 + 14.5) / 3 = 12.16667.
    std::string const esperado = cabecera + "\n" + " ; ; ; ; ;1;10;" + vacias(5) + "1;8;2;9; ; ;4;11;"
        + vacias(8 + 1) + "\n" + " ; ; ; ; ;2;12;" + vacias(5 + 8 + 8 + 1) + "\n" + " ; ; ; ; ;3;14.5;"
        + vacias(5 + 8 + 8 + 1) + "\n" + paciente + "12.16667;" + vacias(5) + "1;8;2;9; ; ;4;11;" + vacias(8)
        + "Right arm;\n";
    std::string const carpeta = s.dir.file("Reports_Excel");
    // The date's slashes and colon become underscores and its space a hyphen: "05/03/2021 14:07"
    // turns into "05_03_2021-14_07".
    std::string const ruta = carpeta + "/Ana Pérez_Dudodation_05_03_2021-14_07.csv";

    s.pulsar("bExportar");
    EXPECT_EQ(Testing::readFile(ruta), esperado);
    EXPECT_EQ(s.texto("rutaGuardada"), "Saved to: " + ruta);
    EXPECT_FALSE(s.visible("avisoExportacion"));

    Testing::writeFile(
        ruta, "an older report that is longer than the new one, line after line\n\n\n\n\n\n\n\n\n\n\n");
    s.pulsar("bExportar");
    EXPECT_EQ(Testing::readFile(ruta), esperado);
    // A default-built directory_iterator marks the end, so this distance is the number of entries
    // in the folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(carpeta), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside the report";
}

TEST(ResultsCsv, AFailedExportIsShownAndLeavesTheLastPathAndFile)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.abrir();
    std::string const carpeta = s.dir.file("Reports_Excel");
    std::string const ruta = carpeta + "/Ana Pérez_Dudodation_05_03_2021-14_07.csv";
    s.pulsar("bExportar");
    ASSERT_EQ(s.texto("rutaGuardada"), "Saved to: " + ruta);

    // The report's name is taken by a folder: the file cannot be written.
    std::filesystem::remove(ruta);
    std::filesystem::create_directory(ruta);
    Log::beginCapture();
    s.pulsar("bExportar");
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_EQ(
        s.texto("texts[20]"), "The results file could not be saved. Check the free space and try again.");
    EXPECT_EQ(s.texto("rutaGuardada"), "Saved to: " + ruta);
    EXPECT_TRUE(Log::contains(ruta));
    EXPECT_TRUE(std::filesystem::is_directory(ruta));

    // The folder of reports is a file: nothing can be made in it.
    std::filesystem::remove_all(carpeta);
    Testing::writeFile(carpeta, "not a folder");
    s.pulsar("bExportar");
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_EQ(Testing::readFile(carpeta), "not a folder");

    // Nothing here makes the folder again, so the export has to do it before it can write.
    std::filesystem::remove(carpeta);
    s.pulsar("bExportar");
    EXPECT_FALSE(s.visible("avisoExportacion")) << "a later export that works clears the notice";
    EXPECT_TRUE(std::filesystem::is_regular_file(ruta));
}

TEST(ResultsCsv, FileNamesKeepToOneFolderAndToTheFileSystemsLimit)
{
    EXPECT_EQ(ResultsCsv::nombreFichero("Ana Pérez", "05/03/2021 14:07"),
        "Ana Pérez_Dudodation_05_03_2021-14_07.csv");
    EXPECT_EQ(ResultsCsv::nombreFichero("../a\\b:c", "05/03/2021 14:07"),
        ".._a_b_c_Dudodation_05_03_2021-14_07.csv");
    // A name too long for a file name is cut short, never inside a character.
    std::string const largo = ResultsCsv::nombreFichero(std::string(179, 'n') + "ñx", "05/03/2021 14:07");
    // In UTF-8 ñ takes two bytes, so the name has 182 and a cut after byte 180 would split it. The
    // whole character is dropped, along with the x behind it.
    EXPECT_EQ(largo, std::string(179, 'n') + "_Dudodation_05_03_2021-14_07.csv");
}

TEST(ResultsCsv, ALongNameIsWrittenWhole)
{
    std::string const nombre = "María de los Ángeles Fernández-Villaverde y Gómez de la Serna Castellanos";
    PantallaConFilas s({ { 0, "10;1;" } }, nombre);
    s.abrir();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // mean line begins with the uncut name.
    EXPECT_EQ(s.pantalla().csv.mean.rfind(nombre + ";1;71;", 0), 0u);
    EXPECT_EQ(s.texto("valor[11]"), nombre) << "the label holds it whole and draws it cut short";
}
