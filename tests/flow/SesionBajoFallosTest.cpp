#include "app/DataNotice.h"
#include "flow/CsvSesion.h"
#include "support/SesionDePrueba.h"

#include <SQLiteCpp/Database.h>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

void guardarUnaRepeticion(Testing::SesionDePrueba& s)
{
    s.irAlHub();
    s.datos().numToques = 12;
    s.datos().repetitions[0] = 1;
    ASSERT_TRUE(s.control().SaveGame());
}

std::string avisoMostrado(Testing::SesionDePrueba& s)
{
    s.frames(2);
    if (!s.visible("avisoDatos"))
        return {};
    return s.texto("avisoDatosTexto");
}

// Every file of the process may grow to `bytes` and no further, as on a full disk.
struct LimiteDeFichero {
    struct rlimit antes { };
    explicit LimiteDeFichero(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes);
        struct rlimit limite = antes;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeFichero() { setrlimit(RLIMIT_FSIZE, &antes); }
};

} // namespace

TEST(SesionBajoFallos, TheSessionIsReachableFromItsFirstStoredRun)
{
    Testing::SesionDePrueba s({ 0, 3 });
    s.irAlHub();
    EXPECT_FALSE(s.finalizada());
    guardarUnaRepeticion(s);
    // No leaving for the results: a crash here must not hide the run.
    EXPECT_TRUE(s.finalizada());
}

TEST(SesionBajoFallos, A110LetterGreekNameGetsItsSessionFile)
{
    // 110 letters of two bytes each: the name alone takes 220 of the 255 bytes.
    std::string nombre = "Αλέξανδρος";
    std::string const apellido = "Παπαδόπουλος";
    for (size_t i = 0; nombre.size() < 220; ++i)
        nombre += apellido.substr((i % 12) * 2, 2);
    ASSERT_EQ(nombre.size(), 220u);
    Testing::SesionDePrueba s({ 0 }, nombre);
    guardarUnaRepeticion(s);
    s.control().IrResultados();
    std::string path = s.estado().acceso->selectPath(s.idSesion());
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    auto fichero = std::filesystem::path(path).filename().string();
    EXPECT_LE(fichero.size(), 255u);
    std::string cola = "_05_03_2021-14_07_14-07-33.csv";
    EXPECT_EQ(fichero.substr(fichero.size() - cola.size()), cola);
    std::string parte = fichero.substr(11, fichero.size() - 11 - cola.size());
    EXPECT_EQ(fichero.substr(0, 11), "Dudodation_");
    EXPECT_EQ(nombre.substr(0, parte.size()), parte);
    EXPECT_EQ(parte.size() % 2, 0u) << "cut inside a letter";
    // The file still holds the whole name.
    EXPECT_NE(Testing::readFile(path).find("Nombre / Name;" + nombre + "\n"), std::string::npos);
    EXPECT_EQ(avisoMostrado(s), "");
}

TEST(SesionBajoFallos, ADiskFullAtTheResultsShowsANoticeAndKeepsTheStoredRuns)
{
    Testing::SesionDePrueba s({ 0 });
    guardarUnaRepeticion(s);
    {
        LimiteDeFichero lleno(512);
        s.control().IrResultados();
    }
    EXPECT_NE(avisoMostrado(s).find("session file could not be written"), std::string::npos);
    // The results screen, opened once the disk has room, writes it from the stored runs.
    auto path = s.estado().acceso->selectPath(s.idSesion());
    ASSERT_NE(path, "");
    EXPECT_NE(Testing::readFile(path).find("Toques\n"), std::string::npos);
    EXPECT_EQ(s.guardadas(0).size(), 1u);
    EXPECT_TRUE(s.finalizada());
    for (auto const& e : std::filesystem::directory_iterator(s.dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();

    // The clinician closes it; the next screen starts without it.
    s.pulsar("OcultarAvisoDatos");
    EXPECT_FALSE(s.visible("avisoDatos"));
}

TEST(SesionBajoFallos, ASessionThatCannotBeMarkedFinishedSaysSoAndIsMarkedAtTheNextStart)
{
    Testing::SesionDePrueba s({ 0 });
    {
        SQLite::Database raw(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        raw.exec("CREATE TRIGGER lleno BEFORE UPDATE OF finalizado ON Sesion BEGIN SELECT "
                 "RAISE(ABORT, 'database or disk is full'); END");
    }
    guardarUnaRepeticion(s);
    EXPECT_FALSE(s.finalizada());
    EXPECT_EQ(avisoMostrado(s), "") << "the run is stored; the mark is tried again at the end";
    s.control().IrResultados();
    EXPECT_NE(avisoMostrado(s).find("could not be marked as finished"), std::string::npos);
    EXPECT_EQ(s.guardadas(0).size(), 1u);

    {
        SQLite::Database raw(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        raw.exec("DROP TRIGGER lleno");
    }
    s.estado().LoadBBDD();
    // The mark is a write, made once the file's check has passed in the next frame.
    s.frames(1);
    EXPECT_TRUE(s.finalizada());
}
