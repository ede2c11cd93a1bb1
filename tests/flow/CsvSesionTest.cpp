/*
 * Checks the session file that is shared after a session: its bytes, its name, the quoting of
 * typed text and what happens when it cannot be written. The first test drives a whole session,
 * storing runs through the sequencer and then leaving for the results, which writes the file and
 * records its path with the session. The middle tests call the CsvSesion functions directly with
 * small tables. The last one calls GuardarCSV by itself to meet a name already taken and a folder
 * that has gone.
 */
#include "flow/CsvSesion.h"

#include "platform/services/Log.h"
#include "support/SesionDePrueba.h"

#include <filesystem>

using Platform::Log;

namespace {

// The file as it must be byte for byte, after a session of two tapping runs (9 taps,
// then 12) and one finger-movements run testing only the thumb (7 taps): each block holds
// its exercise's last stored run, an untested finger and an exercise not measured keep
// their cells empty, and row 5 says the arm.
std::string const ficheroEsperado
    = "\xEF\xBB\xBF"
      "Datos del usuario / User information\n"
      "Nombre / Name;Ana Pérez\n"
      "Sexo / Sex;1\n"
      "Patología / Pathology;Artrosis\n"
      "Fecha de nacimiento / Date of birth;5/3/1950\n"
      "Brazo / Arm;Derecho / Right\n"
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
      "Número de toques (n); Number of touches  (n);7;;;;;\n"
      "Falsos positivos (n); False positives (n);0\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Pinza\n"
      "Distancia mínima (cm);  Minimum distance (cm);\n"
      "Distancia máxima (cm); Maximum distance (cm);\n"
      "Falsos positivos (n); False positives(n);\n"
      "\n\n"
      "\n\n"
      "Flexoextensión metacarpofalángica e interfalángica\n"
      "Área mínima (cm);  Minimum area (cm);\n"
      "Área máxima  (cm); Maximum area (cm);\n"
      "Falsos positivos (n); False positives(n);2\n"
      "Tiempo entre flexión y extensión (s); Time between flexion and extension (s);\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Grafomotricidad\n"
      "M\n"
      "Desviación (cm); Desviation (cm);\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "3\n"
      "Desviación (cm); Desviation (cm);\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "S\n"
      "Desviación (cm); Desviation (cm);\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "Espiral\n"
      "Desviación (cm); Desviation (cm);\n"
      "Numero de veces que se discontinua el grafo (n); Number of time that the graph is discontinued (n);\n"
      "Dibujo del paciente; Patient\xE2\x80\x99s drawing;\n"
      "\n\n"
      "\n\n"
      "\n\n"
      "Coordinación óculo-manual\n"
      "Tiempo en pulsar todos los puntos (s); Time to press all the points (s);\n"
      "Número de toques(n); Number of touches (n);\n"
      "Falsos positivos (n); False positives (n);\n"
      "Tiempo de toques (s); Time of touches (s);\n";

// The name holds the date 05_03_2021, then hour and minute 14_07, then the full time 14-07-33, so
// hour and minute stand in it twice. The test session's clock is fixed, which makes the name
// predictable.
std::string const nombreEsperado = "Dudodation_Ana Pérez_05_03_2021-14_07_14-07-33.csv";

// Fills the collector with a tapping run in which the touch count alone varies between calls, so
// the count found in a file tells which run was written.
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
    // Exercise 3 is selected but gets no run here, which covers a chosen exercise that was left
    // unmeasured.
    Testing::SesionDePrueba s({ 0, 1, 3 });
    s.irAlHub();
    tapping(s.datos(), 9);
    ASSERT_TRUE(s.control().SaveGame());
    tapping(s.datos(), 12);
    ASSERT_TRUE(s.control().SaveGame());
    // The finger movements then leave the collector holding no tapping values at all.
    s.control().juegoActual = 1;
    // Assigning through the base type resets the measurements alone and leaves the collector's
    // other members as they are. The tapping block of the file can then come only from the stored
    // runs.
    static_cast<Mediciones&>(s.datos()) = Mediciones {};
    // The first entry is the thumb; the four untested fingers have zero touches and zero
    // repetitions, and the file shows them as empty cells, "7;;;;;", not as zeros.
    s.datos().toquesDedos = { 7, 0, 0, 0, 0 };
    s.datos().repetitions = { 1, 0, 0, 0, 0 };
    ASSERT_TRUE(s.control().SaveGame());

    // Called on the sequencer itself, this writes the file at once, so no navigation delay has to
    // be waited for.
    s.control().IrResultados();
    std::string path = s.dir.file(nombreEsperado);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Testing::readFile(path), ficheroEsperado);
    // The layout does not depend on the runs: with none at all there are still 61 rows, one for
    // each literal of the expected text after the byte order mark. A "\n\n" literal counts as one
    // row, which itself holds a newline.
    EXPECT_EQ(CsvSesion::filas(s.estado().usuarioActual, "D", {}).size(), 61u);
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
        // The same safe name as every other file: nothing a file system or a shell
        // treats specially, no control character from a name edited in the database.
        { "Ana;Luis", "Dudodation_Ana_Luis_05_03_2021-14_07_14-07-33.csv" },
        { "C:\\Win\\x <>:\"|?* CON", "Dudodation_C__Win_x _______ CON_05_03_2021-14_07_14-07-33.csv" },
        { "Ana\nLópez\t", "Dudodation_Ana_López__05_03_2021-14_07_14-07-33.csv" },
    };
    // One underscore replaces each character that is not allowed, with no merging or dropping:
    // "C:\" becomes "C__", and the seven in <>:"|?* become seven. Spaces, dots and accented
    // letters stay.
    for (auto const& c : casos)
        EXPECT_EQ(CsvSesion::nombreFichero(c.nombre, momento), c.fichero);
    // A NUL no longer cuts the name short.
    EXPECT_EQ(CsvSesion::nombreFichero(std::string("Ana\0Luis", 8), momento),
        "Dudodation_Ana_Luis_05_03_2021-14_07_14-07-33.csv");
}

// Two treatments are combined. Text that begins with =, +, -, @, a tab or a carriage return gets
// an apostrophe in front, and text that contains a semicolon, a quote or a line break is put in
// quotes with its own quotes doubled. The apostrophe goes inside the quotes, as "\rx" shows, which
// needs both. In "a=b" the sign is not first, so nothing changes.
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

    // The same treatment must reach the rows made from the patient's details: this name needs both
    // the apostrophe and the quotes, this pathology the apostrophe alone.
    Usuario paciente(1, "=1+2;x", 2, "-dolor", "", "1", "2", "1960");
    auto filas = CsvSesion::filas(paciente, "D", {});
    EXPECT_EQ(filas[1], "Nombre / Name;\"'=1+2;x\"");
    EXPECT_EQ(filas[3], "Patología / Pathology;'-dolor");
}

TEST(CsvSesion, AnotherSessionsFileGetsASuffixAndAFolderThatCannotBeWrittenShowsTheNotice)
{
    Testing::SesionDePrueba s({ 0 });
    s.irAlHub();
    tapping(s.datos(), 3);
    ASSERT_TRUE(s.control().SaveGame());
    std::string path = s.dir.file(nombreEsperado);

    // Another session ended in the same second: its file stays, this one takes "_2".
    Testing::writeFile(path, "earlier");
    // The same session writes again; finding the plain name taken, it must choose another name and
    // store that one as its path.
    EXPECT_TRUE(s.datos().GuardarCSV());
    EXPECT_EQ(Testing::readFile(path), "earlier");
    std::string segundo = s.dir.file("Dudodation_Ana Pérez_05_03_2021-14_07_14-07-33_2.csv");
    EXPECT_NE(Testing::readFile(segundo).find("Number of touches (n);3\n"), std::string::npos);
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), segundo);

    // A folder that is not there any more; the open database keeps working.
    std::filesystem::remove(path);
    std::filesystem::rename(s.dir.path(), s.dir.path().string() + "-moved");
    // Notices gathered so far are taken out first, so the single one counted below belongs to the
    // failed write.
    s.estado().tomarAvisos();
    Log::beginCapture();
    EXPECT_FALSE(s.datos().GuardarCSV());
    // With the folder gone the plain name looks free again, so the failed attempt is made and
    // logged under it, without the "_2".
    EXPECT_TRUE(Log::contains("AtomicFile: cannot write " + path));
    EXPECT_EQ(s.estado().tomarAvisos().size(), 1u) << "the clinician is told";
    // A failed write must not touch the stored path, which still names the last file that was
    // completed.
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), segundo);
    // The folder gets its old name back because the test session still refers to it by that name.
    std::filesystem::rename(s.dir.path().string() + "-moved", s.dir.path());
}
