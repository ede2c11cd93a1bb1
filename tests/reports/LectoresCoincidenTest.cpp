#include "reports/SResultados.h"
#include "support/SesionDePrueba.h"

#include <functional>

using Testing::SesionDePrueba;

namespace {

// Two runs of every exercise, stored by the collector as the exercise scenes leave it,
// with the means and summed repetitions that follow from them worked out by hand.
struct Corrida {
    int id;
    std::function<void(Mediciones&)> medir;
};

std::vector<Corrida> const corridas = {
    { 0,
        [](Mediciones& m) {
            m.numToques = 10, m.repetitions[0] = 1, m.tiempoReaccion = 0.5f, m.tiempoToques = { 0.5f, 0.25f };
        } },
    { 0, [](Mediciones& m) { m.numToques = 13, m.repetitions[0] = 1; } },
    { 1,
        [](Mediciones& m) {
            m.toquesDedos = { 5, 3, 0, 0, 0 }, m.repetitions = { 1, 1, 0, 0, 0 };
        } },
    { 1,
        [](Mediciones& m) {
            m.toquesDedos = { 6, 0, 0, 0, 0 }, m.repetitions = { 1, 0, 0, 0, 0 };
        } },
    { 2,
        [](Mediciones& m) {
            m.minimos = { 1.3f, 0, 0, 0 }, m.maximos = { 6.6f, 0, 0, 0 }, m.repetitions = { 1, 0, 0, 0, 0 },
            m.falsosPositivosPinza = { 1, 0, 0, 0 };
        } },
    { 2,
        [](Mediciones& m) {
            m.minimos = { 1.4f, 2.5f, 0, 0 }, m.maximos = { 6.9f, 4.1f, 0, 0 },
            m.repetitions = { 1, 1, 0, 0, 0 };
        } },
    { 3,
        [](Mediciones& m) {
            m.areaMinima = 4.2f, m.areaMaxima = 55.5f, m.repetitions[0] = 1, m.tiempoFyE = 0.5f;
        } },
    { 3,
        [](Mediciones& m) {
            m.areaMinima = 3.8f, m.areaMaxima = 60.1f, m.repetitions[0] = 1, m.tiempoFyE = 0.25f;
        } },
    { 4,
        [](Mediciones& m) {
            m.errorGrafo = { 0, 59.2f, 63.3f, 149.7f }, m.repetitions = { 1, 1, 1, 1, 0 };
            m.grafoDiscontinuo = { 2, 2, 3, 1 }, m.pathGrafo = { "/d/M.png", "/d/3.png", "/d/S.png", "" };
        } },
    { 4,
        [](Mediciones& m) {
            m.errorGrafo = { 0.4f, 1, 2, 3 }, m.repetitions = { 1, 1, 1, 1, 0 },
            m.grafoDiscontinuo = { 1, 1, 1, 1 };
        } },
    { 5,
        [](Mediciones& m) {
            m.tiempoTodosPulsados = 1.15f, m.contadorBotonesTiempoMaximo = 32, m.repetitions[0] = 1,
            m.tiempoToquesPurdue = { 0.5f, 1.15f };
        } },
    { 5,
        [](Mediciones& m) {
            m.tiempoTodosPulsados = 20.25f, m.contadorBotonesTiempoMaximo = 30, m.repetitions[0] = 1,
            m.toquesFueraDelospuntos = 4;
        } },
};

// Per exercise and table row: first mean, second mean ("" for one-value exercises) and
// summed repetitions, as both results screens must show them.
struct Fila {
    int id, fila;
    std::string primero, segundo, repeticiones;
};

// A mean takes only the runs that measured the variable (repetition count above 0), and
// shows with the decimals of its measure: counts' means 1, cm and cm² 1, seconds 2.
std::vector<Fila> const esperadas = {
    { 0, 0, "11.5", "", "2" }, // (10 + 13) / 2
    { 1, 0, "5.5", "", "2" }, // (5 + 6) / 2
    { 1, 1, "3.0", "", "1" }, // only the first run tested the index: 3, not 3 / 2
    { 1, 2, "-", "", "0" }, { 1, 4, "-", "", "0" },
    { 2, 0, "1.4", "6.8", "2" }, // (1.3 + 1.4) / 2 = 1.35, (6.6 + 6.9) / 2 = 6.75
    { 2, 1, "2.5", "4.1", "1" }, // only the second run pinched the middle finger
    { 2, 2, "-", "-", "0" }, { 3, 0, "4.0", "57.8", "2" }, // (4.2 + 3.8) / 2, (55.5 + 60.1) / 2
    { 4, 0, "0.2", "", "2" }, // (0 + 0.4) / 2
    { 4, 1, "30.1", "", "2" }, // (59.2 + 1) / 2
    { 4, 2, "32.7", "", "2" }, // (63.3 + 2) / 2 = 32.65
    { 4, 3, "76.4", "", "2" }, // (149.7 + 3) / 2 = 76.35
    { 5, 0, "10.70", "31.0", "2" }, // (1.15 + 20.25) / 2 s, (32 + 30) / 2 points
};

// Where the columns of each exercise's rows stand: first value, second value, repetitions.
struct Columnas {
    int primero, segundo, repeticiones;
};
Columnas const columnas[6]
    = { { 0, -1, 1 }, { 1, -1, 2 }, { 1, 2, 3 }, { 0, 1, 2 }, { 1, -1, 2 }, { 0, 1, 2 } };

std::string celda(std::string const& prefijo, int fila, int columna)
{
    return prefijo + "[" + std::to_string(fila) + "][" + std::to_string(columna) + "]";
}

} // namespace

TEST(LectoresCoinciden, TheHubTheResultsScreenAndTheCsvShowTheMeansOfWhatTheCollectorStored)
{
    SesionDePrueba s({ 0, 1, 2, 3, 4, 5 });
    for (auto const& c : corridas) {
        static_cast<Mediciones&>(s.datos()) = Mediciones {};
        c.medir(s.datos());
        ASSERT_TRUE(s.datos().Guardar(c.id)) << c.id;
    }
    ASSERT_TRUE(s.estado().acceso->setFinalizado(s.idSesion()));

    for (auto const& e : esperadas) {
        SCOPED_TRACE("exercise " + std::to_string(e.id) + ", row " + std::to_string(e.fila));
        s.control().juegoActual = e.id;
        s.irAlHub();
        auto const& col = columnas[e.id];
        EXPECT_EQ(s.texto(celda("media", e.fila, col.primero)), e.primero);
        if (col.segundo >= 0) {
            EXPECT_EQ(s.texto(celda("media", e.fila, col.segundo)), e.segundo);
        }
        EXPECT_EQ(s.texto(celda("media", e.fila, col.repeticiones)), e.repeticiones);
    }

    s.engine().loadSceneNow("S9resultados");
    s.frames(1);
    for (auto const& e : esperadas) {
        SCOPED_TRACE("exercise " + std::to_string(e.id) + ", row " + std::to_string(e.fila));
        auto const& col = columnas[e.id];
        std::string const bloque = "valor[" + std::to_string(e.id) + "]";
        EXPECT_EQ(s.texto(celda(bloque, e.fila, col.primero)), e.primero);
        if (col.segundo >= 0) {
            EXPECT_EQ(s.texto(celda(bloque, e.fila, col.segundo)), e.segundo);
        }
        EXPECT_EQ(s.texto(celda(bloque, e.fila, col.repeticiones)), e.repeticiones);
    }

    // The export holds every run's values line by line and the same means in full form; a
    // finger a run did not test, and a mean no run measured, are empty cells.
    auto& csv = s.objeto("Canvas").get<SResultados>()->csv;
    ASSERT_EQ(csv.variablesCSV.size(), 2u);
    EXPECT_EQ(csv.variablesCSV[0],
        " ; ; ; ; ;1;10;5;3; ; ; ;1.3;6.6; ; ; ; ; ; ;4.2;55.5;0;59.2;63.3;149.7;1.15;32; ;");
    EXPECT_EQ(csv.variablesCSV[1],
        " ; ; ; ; ;2;13;6; ; ; ; ;1.4;6.9;2.5;4.1; ; ; ; ;3.8;60.1;0.4;1;2;3;20.25;30; ;");
    EXPECT_EQ(csv.mean,
        "Ana Pérez;1;71;Artrosis;05/03/2021 14:07;Mean;"
        "11.5;5.5;3; ; ; ;1.35;6.75;2.5;4.1; ; ; ; ;4;57.8;0.2;30.1;32.65;76.35;10.7;31;Right arm;");
}
