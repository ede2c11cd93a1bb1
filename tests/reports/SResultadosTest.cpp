/*
 * Drives the results screen against a real database file and checks what a user would see: the
 * patient page, the exercise tabs and blocks, the session selector, the observations and the ways
 * in and out. Each screen test gives PantallaConFilas the stored rows, changes the state or the
 * tables, and only then calls abrir(), since the screen reads both on opening; a later change
 * shows after another abrir(). Widgets are found by object name, and input takes effect once
 * frames have run. The age calculation and the PDF file name are also checked directly, without
 * going through the screen.
 */
#include "reports/SResultados.h"

#include "platform/services/Log.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "reports/PatientAge.h"
#include "reports/SessionReport.h"
#include "support/PantallaConFilas.h"

#include <filesystem>

using Platform::Log;

using Testing::PantallaConFilas;

TEST(SResultados, AgeInWholeYears)
{
    using Hoy = Platform::Clock::LocalDateTime;
    // The age goes up on the birthday itself. For someone born on 29 February that is the 28th in
    // a common year (2001 gives 1) but the 29th in a leap year (2004 gives 3 on the 28th, then 4).
    // A birth date after today, a day the calendar lacks, or text without exactly three numeric
    // parts gives no age, which is different from age 0.
    struct {
        char const* nacimiento;
        Hoy hoy;
        std::optional<int> edad;
    } const casos[] = {
        { "15/6/2000", { 2020, 6, 15 }, 20 },
        { "15/6/2000", { 2020, 6, 14 }, 19 },
        { "15/06/2000", { 2020, 12, 31 }, 20 },
        { "29/2/2000", { 2001, 2, 28 }, 1 },
        { "29/2/2000", { 2001, 2, 27 }, 0 },
        { "29/2/2000", { 2004, 2, 28 }, 3 },
        { "29/2/2000", { 2004, 2, 29 }, 4 },
        { "1/3/2001", { 2004, 2, 29 }, 2 },
        { "24/12/2026", { 2026, 12, 24 }, 0 },
        { "25/12/2026", { 2026, 12, 24 }, std::nullopt },
        { "//", { 2020, 1, 1 }, std::nullopt },
        { "31/4/2000", { 2020, 1, 1 }, std::nullopt },
        { "29/2/2001", { 2020, 1, 1 }, std::nullopt },
        { "5/3", { 2020, 1, 1 }, std::nullopt },
        { "5/3/1950/1", { 2020, 1, 1 }, std::nullopt },
        { "cinco/3/1950", { 2020, 1, 1 }, std::nullopt },
        { "", { 2020, 1, 1 }, std::nullopt },
    };
    for (auto const& c : casos) {
        SCOPED_TRACE(c.nacimiento);
        EXPECT_EQ(PatientAge::enAnos(c.nacimiento, c.hoy), c.edad);
    }
}

TEST(SResultados, ThePatientPageShowsThePatientAndTheSession)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.estado().usuarioActual.observaciones = "Zurda";
    s.abrir();
    EXPECT_EQ(s.engine().sceneName(), "S9resultados");
    EXPECT_EQ(s.texto("texts[0]"), "Session results");
    EXPECT_EQ(s.texto("texts[11]"), "Name");
    EXPECT_EQ(s.texto("valor[11]"), "Ana Pérez");
    EXPECT_EQ(s.texto("valor[12]"), "Male");
    // Born on 5 March 1950; the test clock stands at 5 March 2021.
    EXPECT_EQ(s.texto("valor[13]"), "71 years");
    EXPECT_EQ(s.texto("valor[14]"), "Artrosis");
    EXPECT_EQ(s.texto("valor[15]"), "05/03/2021 14:07");
    EXPECT_EQ(s.texto("observations"), "Zurda");
    EXPECT_TRUE(s.visible("panelsGO[0]"));
    EXPECT_FALSE(s.visible("panelsGO[1]"));
    EXPECT_FALSE(s.visible("pdfButton"));
}

TEST(SResultados, ABirthDateThatIsNotADayMonthAndYearShowsADash)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.estado().usuarioActual.fechaNacimiento = "31/4";
    Log::beginCapture();
    s.abrir();
    // 31/4 has no year, so there is no age to show. The log names the patient in quotes, so that
    // the record with the wrong date can be found.
    EXPECT_EQ(s.texto("valor[13]"), "-");
    EXPECT_TRUE(Log::contains("\"Ana Pérez\""));
    EXPECT_EQ(s.texto("valor[0][0][0]"), "10.0") << "the rest of the screen works";
}

TEST(SResultados, TabsOfExercisesWithoutRowsAreGrey)
{
    PantallaConFilas s({ { 4, "1.5;2;0.5;1;1;1;1;1;0;1;1;1;1;a;b;c;d;" } });
    s.abrir();
    Platform::Color const rosa { 0.9058824f, 0.07843138f, 0.4392157f, 1 };
    Platform::Color const gris { 0.52f, 0.52f, 0.52f, 1 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Tab numbers are not exercise numbers: the rows of exercise 4 light up titles[3].
        // titles[0] is the patient's page and stays active whatever rows there are.
        bool const activa = i == 0 || i == 3;
        auto* b = s.objeto("titles[" + std::to_string(i) + "]").get<Platform::Button>();
        EXPECT_EQ(b->interactable(), activa);
        EXPECT_EQ(b->color(), activa ? rosa : gris);
    }
    // This array is indexed by exercise number, unlike the tabs above, so the single true stands
    // at position 4.
    EXPECT_EQ(s.pantalla().exerciseDone, (std::array<bool, 6> { false, false, false, false, true, false }));
    s.pulsar("titles[3]");
    EXPECT_TRUE(s.visible("panelsGO[3]"));
    EXPECT_FALSE(s.visible("panelsGO[0]"));
    EXPECT_EQ(s.valor(4, 0, 1), "1.5");
    EXPECT_EQ(s.valor(4, 3, 0), "Spiral");
}

TEST(SResultados, BlocksShowMeansSummedRepetitionsAndDashesWithoutRows)
{
    {
        // Pinch: minima 0-3, maxima 4-7, counts 8-11.
        PantallaConFilas s({ { 2, "1;2;3;4;8;9;10;11;1;1;0;2;0;0;0;0;0;" },
            { 2, "3;2;1;0;10;9;8;7;1;1;0;0;0;0;0;0;0;" }, { 0, "10;1;" }, { 0, "13;2;" } });
        s.abrir();
        EXPECT_EQ(s.texto("tituloBloque[2]"), "Pinch");
        EXPECT_EQ(s.texto("Headers[2][1]"), "Mean minimum distance (cm)");
        EXPECT_EQ(s.texto("Headers[2][3]"), "Repetitions");
        EXPECT_EQ(s.valor(2, 0, 0), "Index");
        EXPECT_EQ(s.valor(2, 0, 1), "2.0") << "(1 + 3) / 2 cm";
        EXPECT_EQ(s.valor(2, 0, 2), "9.0") << "(8 + 10) / 2 cm";
        EXPECT_EQ(s.valor(2, 0, 3), "2");
        // The ring finger's cells hold 3 and 1, but both runs count 0 repetitions for it, so those
        // numbers are left out of the mean. The sum of the counts is still known and shows as 0.
        EXPECT_EQ(s.valor(2, 2, 1), "-") << "a finger without repetitions shows no mean";
        EXPECT_EQ(s.valor(2, 2, 3), "0");
        // Only the first run pinched the little finger: 11 cm, not (11 + 7) / 2.
        EXPECT_EQ(s.valor(2, 3, 2), "11.0");
        // Each run weighs the same however many repetitions it holds: (10 + 13) / 2 = 11.5, where
        // weighting by 1 and 2 would give 12. The repetitions themselves are summed, 1 + 2 = 3.
        EXPECT_EQ(s.valor(0, 0, 0), "11.5");
        EXPECT_EQ(s.valor(0, 0, 1), "3");
        EXPECT_EQ(s.texto("Headers[0][0]"), "Mean taps (n)");
    }

    PantallaConFilas vacia({ { 0, "10;1;" } });
    vacia.abrir();
    // Without a single row the repetitions column shows a dash too, not the 0 of a finger that was
    // left out of runs that exist. Column 0 is skipped because it holds the finger's name.
    for (int fila = 0; fila < 4; ++fila) {
        SCOPED_TRACE(fila);
        for (int columna = 1; columna <= 3; ++columna)
            EXPECT_EQ(vacia.valor(2, fila, columna), "-");
    }
    // This exercise has one line and no name in front, so column 0 is already its minimum.
    EXPECT_EQ(vacia.valor(3, 0, 0), "-");
    EXPECT_EQ(vacia.valor(3, 0, 1), "-");
    EXPECT_EQ(vacia.valor(3, 0, 2), "-");
    EXPECT_EQ(vacia.valor(1, 4, 0), "Little");
}

TEST(SResultados, DamagedRowsShowWhatTheyHold)
{
    // The first row lacks its repetition count and the second is empty, so neither adds anything:
    // 40.5 must not turn up as the mean minimum.
    PantallaConFilas s({ { 3, "40.5;" }, { 3, "" }, { 3, "x;80;1;" }, { 5, "12.5;32;1;" } });
    Log::beginCapture();
    s.abrir();
    // Flexion-extension: only the third row holds a repetition, and its minimum is no
    // number; its maximum is 80.
    EXPECT_EQ(s.valor(3, 0, 0), "-");
    EXPECT_EQ(s.valor(3, 0, 1), "80.0");
    EXPECT_EQ(s.valor(3, 0, 2), "1");
    EXPECT_EQ(s.valor(5, 0, 0), "12.50") << "seconds with two decimals";
    EXPECT_TRUE(Log::contains("fewer than"));
}

TEST(SResultados, TheSelectorListsTheShownSessionFirstAndReloadsOnAChoice)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    int const mostrada = s.idSesion();
    auto& paciente = s.estado().usuarioActual;
    // Adds a session with one tapping row and returns its id. The id is read back through a second
    // connection as the highest one, which holds because the insert just before it is the latest.
    auto otra = [&](std::string const& fecha, std::string const& fila, int finalizada) {
        s.sql("insert into Sesion (idUser, listaDeJuegos, brazo, finalizado, fecha) values ("
            + std::to_string(paciente.idUser) + ", '0', 'D', " + std::to_string(finalizada) + ", '" + fecha
            + "')");
        SQLite::Database db(s.dir.file("dudodacionManos.db"));
        int id = db.execAndGet("select max(idSesion) from Sesion").getInt();
        s.estado().acceso->createEjercicio(Ejercicio(0, id, fila), 0);
        return id;
    };
    int const segunda = otra("06/03/2021 10:00", "20;1;", 1);
    otra("07/03/2021 10:00", "30;1;", 0);
    int const cuarta = otra("08/03/2021 10:00", "40;1;", 1);
    s.abrir();
    auto* selector = s.objeto("dSesiones").get<Platform::Dropdown>();
    // After the shown session the others come newest first. The one of 07/03 is missing because it
    // was stored as not finished.
    EXPECT_EQ(selector->options(),
        (std::vector<std::string> { "05/03/2021 14:07  ·  Right arm", "08/03/2021 10:00  ·  Right arm",
            "06/03/2021 10:00  ·  Right arm" }))
        << "each session says its arm";
    EXPECT_EQ(selector->value(), 0);
    EXPECT_EQ(s.pantalla().listaSesionesBuena.front().idSesion, mostrada);
    EXPECT_EQ(s.pantalla().listaSesionesBuena.at(1).idSesion, cuarta);

    selector->setValue(2);
    s.frames(2);
    EXPECT_EQ(paciente.idSesion, segunda);
    EXPECT_EQ(s.texto("valor[15]"), "06/03/2021 10:00");
    EXPECT_EQ(s.valor(0, 0, 0), "20.0");
    // The dropdown is looked up again, as the pointer taken earlier belongs to the screen before
    // the reload. The chosen session has moved to the front and the other two follow, newest
    // first.
    EXPECT_EQ(s.objeto("dSesiones").get<Platform::Dropdown>()->options(),
        (std::vector<std::string> { "06/03/2021 10:00  ·  Right arm", "08/03/2021 10:00  ·  Right arm",
            "05/03/2021 14:07  ·  Right arm" }));
}

TEST(SResultados, ObservationsAreReadBackAndKeptByTheFirstKeystroke)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.estado().acceso->setObservaciones("Buena colaboración", s.idSesion());
    s.abrir();
    auto* campo = s.objeto("ifObservaciones").get<Platform::InputField>();
    EXPECT_EQ(campo->text(), "Buena colaboración");
    EXPECT_EQ(s.runner.pressAt(s.objeto("ifObservaciones")), "");
    // The full stop lands behind the stored text, so the caret starts at its end. One frame is
    // enough to save it, without leaving the field or the screen.
    s.engine().queueInput({ Platform::InputEvent::Type::Text, 0, {}, Platform::Key::Escape, "." });
    s.frames(1);
    EXPECT_EQ(s.estado().acceso->selectObservaciones(s.idSesion()), "Buena colaboración.");
    // Backspace edits the field and leaves the screen where it is.
    s.engine().queueInput({ Platform::InputEvent::Type::KeyDown, 0, {}, Platform::Key::Backspace });
    // The same key leaves the screen when no field has the focus, as the next test shows; here it
    // must only remove the full stop.
    s.frames(2);
    EXPECT_EQ(s.engine().sceneName(), "S9resultados");
    EXPECT_EQ(s.estado().acceso->selectObservaciones(s.idSesion()), "Buena colaboración");

    s.abrir();
    EXPECT_EQ(s.objeto("ifObservaciones").get<Platform::InputField>()->text(), "Buena colaboración");
}

TEST(SResultados, EscapeAndBackspaceGoBackToThePatientList)
{
    for (auto tecla : { Platform::Key::Escape, Platform::Key::Backspace }) {
        PantallaConFilas s({ { 0, "10;1;" } });
        s.abrir();
        s.engine().queueInput({ Platform::InputEvent::Type::KeyDown, 0, {}, tecla });
        s.frames(2);
        EXPECT_EQ(s.engine().sceneName(), "S2buscarUsuario");
    }
}

TEST(SResultados, ADatabaseThatFailsShowsNoResultsAndTheScreenStaysUsable)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.sql("drop table Ejercicio; drop table Sesion");
    Log::beginCapture();
    s.abrir();
    EXPECT_EQ(s.valor(0, 0, 0), "-");
    EXPECT_EQ(s.valor(0, 0, 1), "-");
    EXPECT_FALSE(s.objeto("ifObservaciones").get<Platform::InputField>()->interactable())
        << "observations that cannot be read are not overwritten";
    // The date is still known from the patient in memory, but the arm is stored in the dropped
    // table, so the option has no arm behind it.
    EXPECT_EQ(s.objeto("dSesiones").get<Platform::Dropdown>()->options(),
        (std::vector<std::string> { "05/03/2021 14:07" }));
    EXPECT_TRUE(Log::contains("selectEjercicio"));
    s.pulsar("bAtras");
    s.frames(1);
    EXPECT_EQ(s.engine().sceneName(), "S2buscarUsuario");
}

TEST(SResultados, TheHubAndThePatientListLeadHere)
{
    {
        PantallaConFilas s({});
        s.irAlHub();
        s.pulsar("sceneButtons[0]"); // finish
        s.trasLaEspera();
        EXPECT_EQ(s.engine().sceneName(), "S9resultados");
    }
    PantallaConFilas s({ { 0, "10;1;" } });
    int const sesion = s.idSesion();
    s.engine().loadSceneNow("S2buscarUsuario");
    // The list, which the file holds no copy of yet, is made on the worker and shows a
    // frame later.
    s.frames(2);
    // Emptying the current patient makes sure that the results come from the choice in the list
    // and not from what the fixture had set. The session's id was noted before this for the same
    // reason.
    s.estado().usuarioActual = Usuario();
    s.pulsar("Ana Pérez");
    s.pulsar("butResultados");
    s.frames(1);
    EXPECT_EQ(s.engine().sceneName(), "S9resultados");
    EXPECT_EQ(s.estado().usuarioActual.idSesion, sesion);
    EXPECT_EQ(s.valor(0, 0, 0), "10.0");
}

TEST(SResultados, ASessionLeftWithNothingSavedIsTheOneTheSelectorNames)
{
    PantallaConFilas s({});
    // Not finished: nothing was saved in it. An earlier finished session exists.
    s.sql("update Sesion set finalizado = 0");
    // This has to follow the update above, which has no condition and would mark this session as
    // unfinished as well.
    s.sql("insert into Sesion (idUser, listaDeJuegos, brazo, finalizado, fecha) values ("
        + std::to_string(s.estado().usuarioActual.idUser) + ", '0', 'D', 1, '01/03/2021 10:00')");
    s.sql("insert into Ejercicio values (9, " + std::to_string(s.idSesion()) + ", '1;1;', 0)");
    Log::beginCapture();
    s.abrir();
    // An unfinished session is left out when it is merely another one of the patient's, but the
    // session being shown is listed first regardless.
    EXPECT_EQ(s.objeto("dSesiones").get<Platform::Dropdown>()->options(),
        (std::vector<std::string> { "05/03/2021 14:07  ·  Right arm", "01/03/2021 10:00  ·  Right arm" }));
    EXPECT_EQ(s.valor(0, 0, 0), "-");
    EXPECT_TRUE(Log::contains("names exercise 9")) << "a row of an unknown exercise is logged and left out";
    EXPECT_EQ(s.pantalla().exerciseDone, (std::array<bool, 6> {}));
}

TEST(SResultados, TheArmIsShownInEitherLanguageAndTheCornerHandIsTheOneAssessed)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.abrir();
    EXPECT_EQ(s.texto("valor[22]"), "Right arm");
    EXPECT_EQ(s.texto("texts[22]"), "Arm");
    EXPECT_EQ(s.pantalla().panelsSprites[0], "previews/mano_derecha.png");

    // Only the table changes here, not the patient in memory, so the reopened screen must read the
    // arm from the database to show the left one.
    s.sql("update Sesion set brazo = 'I'");
    s.estado().setLenguage(1);
    s.abrir();
    EXPECT_EQ(s.texto("valor[22]"), "Brazo izquierdo");
    EXPECT_EQ(s.pantalla().panelsSprites[0], "previews/mano_izquierda.png");
    EXPECT_EQ(s.objeto("dSesiones").get<Platform::Dropdown>()->options().at(0),
        "05/03/2021 14:07  \u00b7  Brazo izquierdo");
}

// Two sessions of one patient started in the same minute: the later one's exports take
// "_2" and never replace the earlier one's.
TEST(SResultados, ASessionOfTheSameMinuteExportsBesideTheEarlierOneNotOverIt)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.abrir();
    s.pulsar("bExportar");
    std::string const carpeta = s.dir.file("Reports_Excel");
    std::string const primera = carpeta + "/Ana Pérez_Dudodation_05_03_2021-14_07.csv";
    std::string const antes = Testing::readFile(primera);
    // Makes sure that the first file was really written with its own value; otherwise the
    // comparison at the end could hold between two empty texts.
    ASSERT_NE(antes.find(";10;"), std::string::npos);

    auto& paciente = s.estado().usuarioActual;
    s.sql("insert into Sesion (idUser, listaDeJuegos, brazo, finalizado, fecha) values ("
        + std::to_string(paciente.idUser) + ", '0', 'I', 1, '05/03/2021 14:07')");
    SQLite::Database db(s.dir.file("dudodacionManos.db"));
    int segunda = db.execAndGet("select max(idSesion) from Sesion").getInt();
    s.estado().acceso->createEjercicio(Ejercicio(0, segunda, "20;1;"), 0);
    // The number in the file name is this count plus one: one earlier session with the same date
    // text gives "_2", and a first session gets no number.
    EXPECT_EQ(s.estado().acceso->sesionesAnterioresMismaFecha(segunda), 1);
    paciente.setSesion(segunda);
    s.abrir();
    s.pulsar("bExportar");
    s.pulsar("bExportWorkbook");
    EXPECT_EQ(Testing::readFile(primera), antes);
    // Finding 20 here shows that the second file holds the second session's run and is not a copy
    // of the first file under another name.
    EXPECT_NE(Testing::readFile(carpeta + "/Ana Pérez_Dudodation_05_03_2021-14_07_2.csv").find(";20;"),
        std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(carpeta + "/Ana Pérez_Dudodation_05_03_2021-14_07_2.xlsx"));
    EXPECT_EQ(SessionReport::reportFileName("Ana Pérez", "05/03/2021 14:07", 1),
        "Ana Pérez_Dudodation_05_03_2021-14_07_2.pdf");
}
