#include "flow/CsvSesion.h"

#include "platform/services/Log.h"
#include "support/SesionDePrueba.h"

#include <filesystem>

using Platform::Log;

namespace {

// The file as it must be byte for byte, after a session in which only tapping runs
// were saved: the tapping block holds the last run, every other block its zeros.
std::string const ficheroEsperado
    = "\xEF\xBB\xBF"
      "Datos del usuario / User information\n"
      "Nombre / Name;Ana Pérez\n"
      "Sexo / Sex;1\n"
      "Patología / Pathology;Artrosis\n"
      "Fecha de nacimiento / Date of birth;5/3/1950\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Toques\n"
      "Número de toques (n); Number of touches (n);12\n"
      "Tiempo de reaccion (s);Reaction time (s);0.85\n"
      "Tiempo de toques (s); Time of touches (s);0.3;0.55;\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Extensión analítica de los dedos\n"
      "Número de toques (n); Number of touches  (n);0;0;0;0;0;\n"
      "Falsos positivos (n); False positives (n);0\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Pinza\n"
      "Distancia mínima (cm);  Minimum distance (cm);0;0;0;0;\n"
      "Distancia máxima (cm); Maximum distance (cm);0;0;0;0;\n"
      "Falsos positivos (n); False positives(n);0;0;0;0;\n"
      "\n\n"
      "\n\n"
      "Flexoextensión metacarpofalángica e interfalángica\n"
      "Área mínima (cm);  Minimum area (cm);0\n"
      "Área máxima  (cm); Maximum area (cm);0\n"
      "Falsos positivos (n); False positives(n);2\n"
      "Tiempo entre flexión y extensión (s); Time between flexion and extension (s);0\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Grafomotricidad\n"
      "M\n"
      "Desviación (cm); Desviation (cm);0\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);0\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "3\n"
      "Desviación (cm); Desviation (cm);0\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);0\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "S\n"
      "Desviación (cm); Desviation (cm);0\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);0\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "Espiral\n"
      "Desviación (cm); Desviation (cm);0\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);0\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Coordinación óculo-manual\n"
      "Tiempo en pulsar todos los puntos (s); Time to press all the points (s);0\n"
      "Número de toques(n); Number of touches (n);0\n"
      "Falsos positivos (n); False positives (n);0\n"
      "Tiempo de toques (s); Time of touches (s);0;\n";

std::string const nombreEsperado = "Dudodation_Ana Pérez_05_03_2021-14_07_14-07-33.csv";

void tapping(DatosQueGuardar& d, int toques)
{
    d.numToques = toques;
    d.repetitions[0] = 1;
    d.tiempoReaccion = 0.85f;
    d.tiempoToques = { 0.3f, 0.55f };
}

} // namespace

TEST(CsvSesion, TheSessionFileReadsBackByteForByteAndItsPathIsStored)
{
    Testing::SesionDePrueba s({ 0, 3 });
    s.irAlHub();
    tapping(s.datos(), 9);
    ASSERT_TRUE(s.control().SaveGame());
    tapping(s.datos(), 12);
    ASSERT_TRUE(s.control().SaveGame());

    s.control().IrResultados();
    std::string path = s.dir.file(nombreEsperado);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Testing::readFile(path), ficheroEsperado);
    EXPECT_EQ(CsvSesion::filas(s.estado().usuarioActual, s.datos()).size(), 61u);
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), path);
    EXPECT_TRUE(s.finalizada());
}

TEST(CsvSesion, TheFileNameKeepsTheNameInTheDataFolderAndTheDateWithoutSeparators)
{
    Platform::Clock::LocalDateTime const momento { 2021, 3, 5, 14, 7, 33 };
    struct {
        char const* nombre;
        char const* fichero;
    } const casos[] = {
        { "P", "Dudodation_P_05_03_2021-14_07_14-07-33.csv" },
        { "Ana María Pérez", "Dudodation_Ana María Pérez_05_03_2021-14_07_14-07-33.csv" },
        { "../a/b\\c", "Dudodation_.._a_b_c_05_03_2021-14_07_14-07-33.csv" },
        { "Ana;Luis", "Dudodation_Ana;Luis_05_03_2021-14_07_14-07-33.csv" },
    };
    for (auto const& c : casos)
        EXPECT_EQ(CsvSesion::nombreFichero(c.nombre, momento), c.fichero);
}

TEST(CsvSesion, TypedTextIsQuotedWhereNeededAndNeverRunsAsAFormula)
{
    struct {
        char const* texto;
        char const* celda;
    } const casos[] = {
        { "Ana Pérez", "Ana Pérez" },
        { "", "" },
        { "O'Neil", "O'Neil" },
        { "Ana;Luis", "\"Ana;Luis\"" },
        { "Dice \"hola\"", "\"Dice \"\"hola\"\"\"" },
        { "dos\nlíneas", "\"dos\nlíneas\"" },
        { "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"" },
        { "+34 600", "'+34 600" },
        { "-2", "'-2" },
        { "@SUM(A1)", "'@SUM(A1)" },
        { "\tx", "'\tx" },
        { "\rx", "\"'\rx\"" },
        { "a=b", "a=b" },
    };
    for (auto const& c : casos)
        EXPECT_EQ(CsvSesion::celdaTexto(c.texto), c.celda) << c.texto;

    Usuario paciente(1, "=1+2;x", 2, "-dolor", "", "1", "2", "1960");
    auto filas = CsvSesion::filas(paciente, Mediciones {});
    EXPECT_EQ(filas[1], "Nombre / Name;\"'=1+2;x\"");
    EXPECT_EQ(filas[3], "Patología / Pathology;'-dolor");
}

TEST(CsvSesion, AFileThatExistsOrAFolderThatCannotBeWrittenLeavesThePathAsItWas)
{
    Testing::SesionDePrueba s({ 0 });
    s.irAlHub();
    tapping(s.datos(), 3);
    ASSERT_TRUE(s.control().SaveGame());
    std::string path = s.dir.file(nombreEsperado);

    Testing::writeFile(path, "earlier");
    Log::beginCapture();
    EXPECT_FALSE(s.datos().GuardarCSV());
    EXPECT_TRUE(Log::contains(path + " exists already"));
    EXPECT_EQ(Testing::readFile(path), "earlier");
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), "");

    // A folder that is not there any more; the open database keeps working.
    std::filesystem::remove(path);
    std::filesystem::rename(s.dir.path(), s.dir.path().string() + "-moved");
    Log::beginCapture();
    EXPECT_FALSE(s.datos().GuardarCSV());
    EXPECT_TRUE(Log::contains("AtomicFile: cannot write " + path));
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), "");
    std::filesystem::rename(s.dir.path().string() + "-moved", s.dir.path());
}
