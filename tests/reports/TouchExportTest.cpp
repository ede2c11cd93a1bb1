#include "platform/services/Log.h"
#include "reports/TouchSheets.h"
#include "support/PantallaConFilas.h"
#include "support/SmallMount.h"
#include "support/WorkbookReader.h"

#include <filesystem>

using Testing::PantallaConFilas;

namespace {

TouchLog registro(std::vector<TouchSample> samples, RunQuality quality)
{
    TouchLog log;
    log.samples = std::move(samples);
    log.quality = quality;
    return log;
}

// A session of two tapping runs and a pinch run: the first tapping run has a log and a
// density measured from the display (160 pixels per inch); the pinch run measured with
// a density chosen by hand (192.5) through two stalled frames; the second tapping run
// was stored before logs were kept and has none.
struct SesionConToques : PantallaConFilas {
    long long tapping { 0 };
    long long pinza { 0 };
    long long sinRegistro { 0 };

    SesionConToques()
        : PantallaConFilas({})
    {
        using P = TouchSample::Phase;
        auto& db = *estado().acceso;
        auto a = registro({ { 0, P::Down, 810, 540, 12, 0.5f, 40.f }, { 0, P::Up, 810, 540, 96, {}, {} } },
            { 0, 0, 160, true, 0, {} });
        tapping = db.createEjercicio(Ejercicio(0, idSesion(), "2;1;0.1;0.1;0.3;"), 0, &a);
        auto b = registro({ { 0, P::Down, 600, 500, 0, {}, {} }, { 1, P::Down, 1000, 500, 0, {}, {} },
                              { 1, P::Move, 700, 500, 34, {}, {} } },
            { 2, 83.5, 192.5f, false, 0, 2 });
        pinza = db.createEjercicio(Ejercicio(2, idSesion(), "1.125;2;3;4;8;9;10;11;1;1;0;2;"), 0, &b);
        sinRegistro = db.createEjercicio(Ejercicio(0, idSesion(), "1;1;0.2;0.2;"), 0);
        EXPECT_TRUE(tapping > 0 && pinza > tapping && sinRegistro > pinza);
        db.setFinalizado(idSesion());
    }
    std::string carpeta() { return dir.file("Reports_Excel"); }
    std::string ficheroToques() { return carpeta() + "/Ana Pérez_Dudodation_05_03_2021-14_07_touches.csv"; }
};

} // namespace

// Every event of every logged run, in the order of the results (exercise by exercise, each
// one's runs as stored), with its centimetres by its own run's stored density.
TEST(TouchCsv, TheSessionsTouchesInOneFileWithCentimetresByEachRunsDensity)
{
    SesionConToques s;
    s.abrir();
    s.pulsar("bExportTouches");
    auto const r = [](long long run) { return std::to_string(run); };
    // Tapping, 160 px/in: a centimetre is 160 x 0.3937 = 62.992 px, so x 810 is 12.85878 cm
    // and y 540 is 8.572517 cm. Pinch, 192.5 px/in: 75.78725 px a centimetre; 600 px is
    // 7.916899 cm, 500 px 6.597416 cm, 1000 px 13.19483 cm and 700 px 9.236382 cm.
    std::string const esperado = std::string("run;exercise;repetition;finger;phase;x;y;x_cm;y_cm;t_ms\n")
        + r(s.tapping) + ";Tapping;1;0;down;810;540;12.85878;8.572517;12\n" + r(s.tapping)
        + ";Tapping;1;0;up;810;540;12.85878;8.572517;96\n" + r(s.pinza)
        + ";Pinch;1;0;down;600;500;7.916899;6.597416;0\n" + r(s.pinza)
        + ";Pinch;1;1;down;1000;500;13.19483;6.597416;0\n" + r(s.pinza)
        + ";Pinch;1;1;move;700;500;9.236382;6.597416;34\n";
    EXPECT_EQ(Testing::readFile(s.ficheroToques()), esperado);
    EXPECT_EQ(s.texto("rutaGuardada"), "Saved to: " + s.ficheroToques());
    EXPECT_FALSE(s.visible("avisoExportacion"));

    // A density stored as 0 (none was known) leaves the centimetres empty.
    s.sql("UPDATE RunQuality SET density = 0 WHERE run = " + r(s.pinza));
    s.abrir();
    s.pulsar("bExportTouches");
    EXPECT_NE(Testing::readFile(s.ficheroToques()).find(r(s.pinza) + ";Pinch;1;1;move;700;500;;;34\n"),
        std::string::npos);
}

TEST(TouchCsv, AnExportThatCannotBeWholeSaysWhyAndLeavesTheEarlierFile)
{
    SesionConToques s;
    s.abrir();
    s.pulsar("bExportTouches");
    std::string const antes = Testing::readFile(s.ficheroToques());
    ASSERT_FALSE(antes.empty());
    auto const aviso = [&s] { return s.visible("avisoExportacion") ? s.texto("texts[20]") : std::string(); };

    // The touches cannot be read: nothing is written, not even a part of them.
    s.sql("ALTER TABLE TouchEventData RENAME TO TouchEventAside");
    Platform::Log::beginCapture();
    s.pulsar("bExportTouches");
    EXPECT_EQ(aviso(),
        "The touches of this session could not be read from the database, so nothing was exported. Try "
        "again.");
    EXPECT_EQ(Testing::readFile(s.ficheroToques()), antes);
    s.sql("ALTER TABLE TouchEventAside RENAME TO TouchEventData");

    // The folder of exports is a file.
    std::filesystem::rename(s.carpeta(), s.dir.file("aside"));
    Testing::writeFile(s.carpeta(), "not a folder");
    s.pulsar("bExportTouches");
    EXPECT_EQ(aviso(),
        "The touch file could not be saved: the folder cannot be written. Check the data folder and try "
        "again.");
    EXPECT_EQ(Testing::readFile(s.carpeta()), "not a folder");
    std::filesystem::remove(s.carpeta());
    std::filesystem::rename(s.dir.file("aside"), s.carpeta());

    // A full disk, then a read-only one: the earlier file stays whole and nothing is left beside it.
    Testing::SmallMount disk(s.carpeta(), "size=256k");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    Testing::writeFile(s.ficheroToques(), antes);
    disk.fill();
    s.pulsar("bExportTouches");
    EXPECT_EQ(aviso(), "The touch file could not be saved: the disk is full. Free some space and try again.");
    EXPECT_EQ(Testing::readFile(s.ficheroToques()), antes);
    std::filesystem::remove(disk.path + "/filler");
    ASSERT_TRUE(disk.remountReadOnly());
    s.pulsar("bExportTouches");
    EXPECT_EQ(aviso(),
        "The touch file could not be saved: the folder cannot be written. Check the data folder and try "
        "again.");
    EXPECT_EQ(Testing::readFile(s.ficheroToques()), antes);
    int ficheros = 0;
    for (auto const& e : std::filesystem::directory_iterator(disk.path))
        ficheros += e.path().filename().string().rfind(".marevo-", 0) == 0 ? 100 : 1;
    EXPECT_EQ(ficheros, 1) << "only the earlier file, and no temporary";
}

TEST(TouchCsv, ASessionWithoutTouchesWritesNothing)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.abrir();
    s.pulsar("bExportTouches");
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_EQ(s.texto("texts[20]"), "No touches are stored for this session, so there is nothing to export.");
    EXPECT_FALSE(std::filesystem::exists(
        s.dir.file("Reports_Excel/Ana Pérez_Dudodation_05_03_2021-14_07_touches.csv")));
    // The other exports keep their own words.
    Testing::writeFile(s.dir.file("Reports_Excel"), "not a folder");
    s.pulsar("bExportar");
    EXPECT_EQ(
        s.texto("texts[20]"), "The results file could not be saved. Check the free space and try again.");
}

// The workbook read back: the quality sheet lists every run, and each logged run has a
// sheet of its own named after its exercise and repetition, in numeric cells.
TEST(TouchSheets, TheWorkbookHoldsEachRunsTouchesAndTheQualityOfEveryRun)
{
    SesionConToques s;
    s.abrir();
    s.pulsar("bExportWorkbook");
    auto libro
        = Testing::readWorkbook(s.dir.file("Reports_Excel/Ana Pérez_Dudodation_05_03_2021-14_07.xlsx"));
    ASSERT_TRUE(libro.ok) << libro.error;
    std::vector<std::string> nombres;
    for (auto const& h : libro.sheets)
        nombres.push_back(h.name);
    EXPECT_EQ(nombres,
        (std::vector<std::string> {
            "Session results", "Tapping", "Pinch", "Data quality", "Tapping 1", "Pinch 1" }));

    struct Celda {
        int fila, columna;
        char const* tipo;
        std::string texto;
    };
    auto comprobar = [](Testing::WorkbookSheet const& hoja, std::initializer_list<Celda> celdas) {
        for (auto const& c : celdas) {
            auto const* celda = hoja.at(c.fila, c.columna);
            ASSERT_NE(celda, nullptr) << hoja.name << " " << c.fila << "," << c.columna;
            EXPECT_EQ(celda->type, c.tipo) << hoja.name << " " << c.fila << "," << c.columna;
            EXPECT_EQ(celda->text, c.texto) << hoja.name << " " << c.fila << "," << c.columna;
        }
        for (auto const& [donde, celda] : hoja.cells)
            EXPECT_NE(celda.type, "f") << "no cell is a formula";
    };
    auto const n = [](long long v) { return std::to_string(v); };
    // Tapping 1, 2 (no log), then Pinch 1; the pinch's warning names its stalls and its
    // density chosen by hand, and a tapping run measures nothing in centimetres.
    comprobar(*libro.sheet("Data quality"),
        { { 0, 0, "s", "Exercise" }, { 0, 3, "s", "Touch sheet" }, { 0, 11, "s", "Warning" },
            { 1, 0, "s", "Tapping" }, { 1, 1, "n", "1" }, { 1, 2, "n", n(s.tapping) },
            { 1, 3, "s", "Tapping 1" }, { 1, 4, "n", "2" }, { 1, 5, "n", "0" }, { 1, 7, "n", "160" },
            { 1, 8, "s", "measured" }, { 1, 9, "n", "0" }, { 2, 1, "n", "2" },
            { 2, 2, "n", n(s.sinRegistro) }, { 2, 4, "n", "0" }, { 3, 0, "s", "Pinch" },
            { 3, 3, "s", "Pinch 1" }, { 3, 4, "n", "3" }, { 3, 5, "n", "2" }, { 3, 6, "n", "83.5" },
            { 3, 7, "n", "192.5" }, { 3, 8, "s", "chosen by hand" }, { 3, 10, "n", "2" },
            { 3, 11, "s",
                "Frames over 50 ms: 2 (longest 84 ms); Screen size chosen by hand (192.5 pixels per "
                "inch)" } });
    auto const& calidad = *libro.sheet("Data quality");
    EXPECT_EQ(calidad.at(1, 11), nullptr) << "a run that needs no warning has none";
    EXPECT_EQ(calidad.at(2, 3), nullptr) << "a run without a log has no sheet";
    EXPECT_EQ(calidad.at(2, 5), nullptr) << "nor quality figures";

    // As in the CSV: 810 / (160 x 0.3937) = 12.8587757 cm, 540 / 62.992 = 8.5725171 cm.
    auto const& t = *libro.sheet("Tapping 1");
    comprobar(t,
        { { 0, 0, "s", "Finger" }, { 0, 4, "s", "x (cm)" }, { 0, 8, "s", "Size (px)" }, { 1, 0, "n", "0" },
            { 1, 1, "s", "down" }, { 1, 2, "n", "810" }, { 1, 3, "n", "540" }, { 1, 6, "n", "12" },
            { 1, 7, "n", "0.5" }, { 1, 8, "n", "40" }, { 2, 1, "s", "up" }, { 2, 6, "n", "96" } });
    EXPECT_NEAR(t.at(1, 4)->number, 12.8587757, 1e-6);
    EXPECT_NEAR(t.at(1, 5)->number, 8.5725171, 1e-6);
    EXPECT_EQ(t.at(2, 7), nullptr) << "no pressure reported";
    EXPECT_EQ(t.at(3, 0), nullptr);
    auto const& p = *libro.sheet("Pinch 1");
    // 700 / (192.5 x 0.3937) = 9.2363821 cm.
    comprobar(p, { { 3, 0, "n", "1" }, { 3, 1, "s", "move" }, { 3, 2, "n", "700" }, { 3, 6, "n", "34" } });
    EXPECT_NEAR(p.at(3, 4)->number, 9.2363821, 1e-6);
}

// A touch log cannot be read: the workbook, which would lack it, is not written.
TEST(TouchSheets, AWorkbookWithoutTheTouchesItShouldHoldIsNotWritten)
{
    SesionConToques s;
    s.abrir();
    s.sql("DROP TABLE RunQuality");
    Platform::Log::beginCapture();
    s.pulsar("bExportWorkbook");
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_FALSE(
        std::filesystem::exists(s.dir.file("Reports_Excel/Ana Pérez_Dudodation_05_03_2021-14_07.xlsx")));
}

// A log longer than a sheet holds goes on in further sheets of the run's name.
TEST(TouchSheets, ALogLongerThanASheetGoesOnInTheNextSheets)
{
    Testing::TempDir dir;
    SessionTouches::Run run;
    run.idEjercicio = 3;
    run.repeticion = 1;
    run.run = 7;
    for (int i = 0; i < 5; ++i)
        run.samples.push_back({ 0, TouchSample::Phase::Move, 100.f + i, 200, 10.0 * i, {}, {} });
    Platform::Workbook book;
    TouchSheets::add(book, { run }, { "", "", "", "Flexion-extension", "", "" }, {}, 2);
    auto path = dir.file("long.xlsx");
    ASSERT_TRUE(book.save(path)) << book.error();
    auto libro = Testing::readWorkbook(path);
    ASSERT_TRUE(libro.ok) << libro.error;
    ASSERT_EQ(libro.sheets.size(), 4u);
    EXPECT_EQ(libro.sheets[0].textAt(1, 3), "Flexion-extension 1");
    EXPECT_EQ(libro.sheets[0].textAt(1, 4), "5");
    // Two events a sheet: x 100 and 101, then 102 and 103, then 104 alone.
    char const* const nombres[]
        = { "Flexion-extension 1", "Flexion-extension 1 (2)", "Flexion-extension 1 (3)" };
    for (int k = 0; k < 3; ++k) {
        auto const& hoja = libro.sheets[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(hoja.name, nombres[k]);
        EXPECT_EQ(hoja.textAt(1, 2), std::to_string(100 + 2 * k));
        EXPECT_EQ(hoja.textAt(2, 2), k < 2 ? std::to_string(101 + 2 * k) : "");
        EXPECT_EQ(hoja.textAt(3, 2), "");
    }
}
