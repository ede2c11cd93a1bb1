#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "support/PantallaConFilas.h"
#include "support/WorkbookReader.h"
#include "support/WorkerGate.h"

#include <atomic>
#include <filesystem>
#include <sstream>

using Testing::PantallaConFilas;

namespace {

std::vector<std::string> lineas(std::string const& path)
{
    std::vector<std::string> result;
    std::istringstream in(Testing::readFile(path));
    for (std::string l; std::getline(in, l);)
        result.push_back(l);
    return result;
}

// A tapping run of 10 taps and a pinch run whose log holds one touch at x 600, y 500, by
// a density chosen by hand of 192.5 pixels per inch (75.78725 pixels a centimetre).
struct SesionConRegistro : PantallaConFilas {
    SesionConRegistro()
        : PantallaConFilas({ { 0, "10;1;0.5;" } })
    {
        TouchLog log;
        log.samples = { { 0, TouchSample::Phase::Down, 600, 500, 0, {}, {} } };
        log.quality.density = 192.5f;
        log.quality.densityMeasured = false;
        EXPECT_GT(estado().acceso->createEjercicio(
                      Ejercicio(2, idSesion(), "1.125;2;3;4;8;9;10;11;1;1;0;2;"), 0, &log),
            0);
        abrir();
        engine().setWaitForBackgroundWork(false);
    }
    std::string fichero(std::string const& cola)
    {
        return dir.file("Reports_Excel/Ana Pérez_Dudodation_05_03_2021-14_07" + cola);
    }
    std::string rotulo(std::string const& boton)
    {
        auto* l = objeto(boton).getInChildren<Platform::Label>();
        return l ? l->text() : "<no caption>";
    }
    // The press frames, the worker's work, and the frame that hands its result back.
    void terminar()
    {
        engine().settleBackgroundWork();
        frames(1);
    }
};

} // namespace

// Each export is written on the worker: the press returns at once with the button saying
// so, a second press meanwhile writes nothing more, and the file and its path come after.
TEST(ExportsInBackground, ThePressReturnsAtOnceAndTheFileComesFromTheWorker)
{
    struct Caso {
        char const* boton;
        char const* cola;
        char const* rotulo;
        void (SResultados::*otraVez)();
    };
    for (auto const& c : std::initializer_list<Caso> {
             { "bExportar", ".csv", "Export CSV", &SResultados::printCsvDudodation },
             { "bExportWorkbook", ".xlsx", "Export Excel", &SResultados::printWorkbook },
             { "bExportTouches", "_touches.csv", "Export touches", &SResultados::printTouches },
         }) {
        SCOPED_TRACE(c.boton);
        SesionConRegistro s;
        std::atomic<int> renombrados { 0 };
        Platform::AtomicFile::setStepObserver([&renombrados](Platform::AtomicFile::Step paso) {
            renombrados += paso == Platform::AtomicFile::Step::Renamed;
        });
        Testing::WorkerGate compuerta(s.engine());
        s.pulsar(c.boton);
        EXPECT_FALSE(std::filesystem::exists(s.fichero(c.cola)));
        EXPECT_EQ(s.rotulo(c.boton), "Saving…");
        EXPECT_FALSE(s.pulsable(c.boton));
        Platform::Log::beginCapture();
        (s.pantalla().*c.otraVez)();
        EXPECT_TRUE(
            Platform::Log::contains(std::string(c.boton) + " is still being written; the press is ignored"));
        s.frames(3);
        EXPECT_FALSE(std::filesystem::exists(s.fichero(c.cola)));

        compuerta.release();
        s.terminar();
        Platform::AtomicFile::setStepObserver(nullptr);
        EXPECT_EQ(renombrados, 1) << "one file written, not two";
        ASSERT_TRUE(std::filesystem::exists(s.fichero(c.cola)));
        EXPECT_EQ(s.texto("rutaGuardada"), "Saved to: " + s.fichero(c.cola));
        EXPECT_FALSE(s.visible("avisoExportacion"));
        EXPECT_EQ(s.rotulo(c.boton), c.rotulo);
        EXPECT_TRUE(s.pulsable(c.boton));
    }
}

// The files hold what the session holds, read on the worker's own connection.
TEST(ExportsInBackground, TheFilesReadBackHoldTheSession)
{
    SesionConRegistro s;
    for (auto* boton : { "bExportar", "bExportWorkbook", "bExportTouches" })
        s.pulsar(boton);
    s.terminar();

    // The results CSV: the tapping run's 10 taps on its repetition line.
    auto const resultados = lineas(s.fichero(".csv"));
    ASSERT_EQ(resultados.size(), 3u) << "the caption, one repetition and the means";
    EXPECT_NE(resultados[1].find(";10;"), std::string::npos) << resultados[1];

    // 600 px / 75.78725 px a centimetre = 7.916899 cm; 500 px = 6.597416 cm.
    auto const toques = lineas(s.fichero("_touches.csv"));
    ASSERT_EQ(toques.size(), 2u);
    EXPECT_EQ(toques[1].substr(toques[1].find(';')), ";Pinch;1;0;down;600;500;7.916899;6.597416;0");

    auto libro = Testing::readWorkbook(s.fichero(".xlsx"));
    ASSERT_TRUE(libro.ok) << libro.error;
    auto const* hoja = libro.sheet("Pinch 1");
    ASSERT_NE(hoja, nullptr) << "the pinch run's touch sheet";
    EXPECT_EQ(hoja->textAt(1, 2), "600");
}

// A failure found on the worker shows its notice once the worker is done, and the file
// of the earlier export stays as it was.
TEST(ExportsInBackground, AFailureOnTheWorkerShowsItsNoticeAndKeepsTheEarlierFile)
{
    SesionConRegistro s;
    s.pulsar("bExportTouches");
    s.terminar();
    std::string const antes = Testing::readFile(s.fichero("_touches.csv"));
    ASSERT_FALSE(antes.empty());

    s.sql("ALTER TABLE TouchEventData RENAME TO TouchEventAside");
    {
        Testing::WorkerGate compuerta(s.engine());
        s.pulsar("bExportTouches");
        EXPECT_FALSE(s.visible("avisoExportacion")) << "nothing is known yet";
    }
    s.terminar();
    EXPECT_TRUE(s.visible("avisoExportacion"));
    EXPECT_EQ(s.texto("texts[20]"),
        "The touches of this session could not be read from the database, so nothing was exported. Try "
        "again.");
    EXPECT_FALSE(s.visible("rutaGuardada"));
    EXPECT_EQ(Testing::readFile(s.fichero("_touches.csv")), antes);
    EXPECT_TRUE(s.pulsable("bExportTouches"));
}

// Leaving the screen while the workbook is written neither crashes nor loses the file.
TEST(ExportsInBackground, LeavingTheScreenKeepsTheFileBeingWritten)
{
    SesionConRegistro s;
    {
        Testing::WorkerGate compuerta(s.engine());
        s.pulsar("bExportWorkbook");
        s.pulsar("bAtras");
        s.trasLaEspera();
        EXPECT_NE(s.engine().sceneName(), "S9resultados");
    }
    s.terminar();
    s.frames(2);
    auto libro = Testing::readWorkbook(s.fichero(".xlsx"));
    ASSERT_TRUE(libro.ok) << libro.error;
    EXPECT_NE(libro.sheet("Pinch 1"), nullptr);
}

// Damage the worker's read meets in the touch log goes the damaged file's way, as the
// same read on this thread's connection did: the file is closed as damaged and copied
// aside, untouched, besides the export's notice.
TEST(ExportsInBackground, ADamagedTouchLogMetOnTheWorkerClosesTheFileAsDamaged)
{
    for (auto* boton : { "bExportWorkbook", "bExportTouches" }) {
        SCOPED_TRACE(boton);
        SesionConRegistro s;
        std::string const base = s.dir.file("dudodacionManos.db");
        int64_t raiz = 0;
        int64_t pagina = 0;
        {
            SQLite::Database db(base, SQLite::OPEN_READONLY);
            raiz = db.execAndGet("select rootpage from sqlite_master where name = 'TouchEventData'")
                       .getInt64();
            pagina = db.execAndGet("pragma page_size").getInt64();
        }
        // Only the log's page is damaged (its kind byte names no kind of page), so that the
        // screen's own reads of the session on this thread still succeed; the change
        // counter moves so that no connection trusts what it cached.
        auto bytes = Testing::readFile(base);
        ASSERT_GT(static_cast<int64_t>(bytes.size()), raiz * pagina);
        bytes[(raiz - 1) * pagina] = static_cast<char>(0x07);
        bytes[27] = static_cast<char>(bytes[27] + 1);
        Testing::writeFile(base, bytes);

        s.pulsar(boton);
        s.terminar();
        EXPECT_TRUE(s.visible("avisoExportacion"));
        auto& acceso = *s.estado().acceso;
        EXPECT_EQ(acceso.openState(), AccessBBDD::OpenState::Damaged);
        ASSERT_FALSE(acceso.damagedCopy().empty());
        EXPECT_TRUE(Testing::readFile(acceso.damagedCopy()) == bytes);
    }
}
