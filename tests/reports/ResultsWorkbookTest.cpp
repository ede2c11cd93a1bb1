#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "support/PantallaConFilas.h"
#include "support/WorkbookReader.h"

#include <filesystem>

using Testing::PantallaConFilas;

// The workbook export read back cell by cell, on a Spanish device, for a patient whose
// name a spreadsheet would take for a formula.
TEST(ResultsWorkbook, TheExportHoldsTypedCellsAndASheetOfRunsPerExercise)
{
    PantallaConFilas s(
        { { 0, "10;1;0.5;" }, { 2, "1.125;2;3;4;8;9;10;11;1;1;0;2;" }, { 0, "13;1;" } }, "=1+2;\"Ana\"");
    s.estado().setLenguage(1);
    s.engine().services().setSystemLanguage("es");
    s.abrir();
    s.pulsar("bExportWorkbook");
    std::string const ruta = s.dir.file("Reports_Excel/=1+2__Ana__Dudodation_05_03_2021-14_07.xlsx");
    ASSERT_TRUE(std::filesystem::exists(ruta)) << s.texto("rutaGuardada");
    EXPECT_EQ(s.texto("rutaGuardada"), "Guardado en: " + ruta);
    EXPECT_FALSE(s.visible("avisoExportacion"));

    auto libro = Testing::readWorkbook(ruta);
    ASSERT_TRUE(libro.ok) << libro.error;
    ASSERT_EQ(libro.sheets.size(), 4u) << "the results, then tapping and pinch, then the runs' quality";
    auto const& r = libro.sheets[0];
    EXPECT_EQ(r.name, "Resultados de la sesión");
    EXPECT_EQ(libro.sheets[1].name, "Tapping");
    EXPECT_EQ(libro.sheets[2].name, "Pinza");

    // The caption line, then K = 2 lines, then the mean line on row 3.
    EXPECT_EQ(r.textAt(0, 0), "Nombre");
    EXPECT_EQ(r.textAt(0, 6), "Tapping Media toques (n)");
    struct Celda {
        int fila, columna;
        char const* tipo;
        char const* texto;
    };
    for (auto const& c : std::initializer_list<Celda> {
             { 1, 5, "n", "1" }, { 1, 6, "n", "10" }, { 2, 6, "n", "13" },
             // Pinch, index: min 1.125 and max 8; the ring finger was not tested (count 0).
             { 1, 12, "n", "1.125" }, { 1, 13, "n", "8" }, { 3, 0, "s", "=1+2;\"Ana\"" }, { 3, 1, "n", "1" },
             { 3, 3, "s", "Artrosis" }, { 3, 4, "d", "2021-03-05T14:07:00" }, { 3, 5, "s", "Mean" },
             { 3, 6, "n", "11.5" }, // (10 + 13) / 2 taps
             { 3, 12, "n", "1.125" },
             { 3, 28, "s", "Brazo derecho" }, // after the 28 columns of the CSV before it
         }) {
        auto const* celda = r.at(c.fila, c.columna);
        ASSERT_NE(celda, nullptr) << c.fila << "," << c.columna;
        EXPECT_EQ(celda->type, c.tipo) << c.fila << "," << c.columna;
        EXPECT_EQ(celda->text, c.texto) << c.fila << "," << c.columna;
    }
    EXPECT_EQ(r.at(1, 16), nullptr) << "an untested finger is an empty cell";
    EXPECT_EQ(r.at(3, 16), nullptr);
    EXPECT_EQ(r.at(3, 4)->numberFormat, "dd/mm/yyyy hh:mm");
    for (auto const& [donde, celda] : r.cells)
        EXPECT_NE(celda.type, "f") << "no cell is a formula";

    // The pinch sheet: one run; its values, then its repetition counts.
    auto const& p = libro.sheets[2];
    EXPECT_EQ(p.textAt(0, 0), "Repetición");
    EXPECT_EQ(p.textAt(1, 0), "1");
    EXPECT_EQ(p.textAt(1, 1), "1.125");
    EXPECT_EQ(p.textAt(1, 2), "8");
    EXPECT_EQ(p.at(1, 5), nullptr) << "ring finger not tested";
    EXPECT_EQ(p.textAt(1, 9), "1");
    EXPECT_EQ(p.textAt(1, 11), "0");
    EXPECT_EQ(p.textAt(1, 12), "2");
    EXPECT_EQ(libro.sheets[1].textAt(2, 1), "13");
}

TEST(ResultsWorkbook, AFolderThatCannotBeMadeShowsTheNotice)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    Testing::writeFile(s.dir.file("Reports_Excel"), "a file where the folder should be");
    s.abrir();
    Platform::Log::beginCapture();
    s.pulsar("bExportWorkbook");
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_TRUE(Platform::Log::contains("nothing was exported"));
}
