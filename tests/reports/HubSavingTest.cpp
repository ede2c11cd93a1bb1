#include "platform/engine/Input.h"
#include "platform/services/Log.h"
#include "reports/sResultadosEntreEjercicios.h"
#include "support/SesionDePrueba.h"
#include "support/WorkerGate.h"

#include <SQLiteCpp/Database.h>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

using Platform::Log;

namespace {

// A tapping run of 30 taps waiting on the hub, with the three touches its scene kept, as a
// window plays it: the frame never waits for the worker.
struct HubConRepeticion : Testing::SesionDePrueba {
    explicit HubConRepeticion(std::string folder = {})
        : SesionDePrueba({ 0 }, "Ana Pérez", std::move(folder))
    {
        datos().LastTask = Ejercicio(0, 0);
        datos().numToques = 30;
        datos().repetitions[0] = 1;
        auto& touches = datos().touchRecorder();
        touches.start(engine(), engine().time());
        touches.stop(engine(), engine().time());
        TouchLog log;
        using P = TouchSample::Phase;
        log.samples
            = { { 0, P::Down, 100, 100, 5 }, { 0, P::Up, 100, 100, 90 }, { 0, P::Down, 100, 100, 250 } };
        touches.restoreLog(std::move(log));
        irAlHub();
        engine().setWaitForBackgroundWork(false);
    }
    sResultadosEntreEjercicios& hub() { return *objeto("Canvas").get<sResultadosEntreEjercicios>(); }
    std::string file() { return carpeta + "/dudodacionManos.db"; }
    int count(std::string const& sql)
    {
        SQLite::Database db(file(), SQLite::OPEN_READONLY, 3000);
        return db.execAndGet(sql).getInt();
    }
    // The worker's result, handed over at the start of the next frame.
    void resultado()
    {
        engine().settleBackgroundWork();
        frames(1);
    }
};

char const* const salidas[] = { "Accept", "Decline", "VolverAPacientes", "sceneButtons[0]", "sceneButtons[1]",
    "sceneButtons[2]", "sceneButtons[3]", "sceneButtons[4]" };

} // namespace

// The frame Accept is pressed in does not write: the hub says it is saving and no way off
// it can be taken, by button or key, until the worker's write is back; then the means show
// the run, stored once with its touches, and the ways off are open again.
TEST(HubSaving, AcceptWritesOnTheWorkerAndHoldsEveryWayOffTheHubUntilTheWriteIsBack)
{
    HubConRepeticion s;
    Testing::WorkerGate gate(s.engine());
    s.pulsar("Accept");
    s.frames(5);
    EXPECT_EQ(s.count("select count(*) from Ejercicio"), 0);
    EXPECT_TRUE(s.hub().guardando());
    EXPECT_EQ(s.texto("t_text[2]"), "Saving…");
    for (auto const* name : salidas)
        EXPECT_FALSE(s.pulsable(name)) << name;
    s.engine().queueInput({ Platform::InputEvent::Type::KeyDown, 0, {}, Platform::Key::Escape });
    s.frames(2);
    EXPECT_EQ(s.engine().sceneName(), "S5ResultadosEntreEjercicios");
    EXPECT_FALSE(s.visible("confirmarSalida"));
    EXPECT_TRUE(s.datos().LastTask);

    gate.release();
    s.resultado();
    EXPECT_FALSE(s.hub().guardando());
    EXPECT_EQ(s.texto("media[0][0]"), "30.0");
    EXPECT_FALSE(s.visible("LastRepParent"));
    EXPECT_FALSE(s.datos().LastTask);
    EXPECT_EQ(s.count("select count(*) from Ejercicio"), 1);
    EXPECT_EQ(s.count("select count(*) from TouchEvent"), 3);
    EXPECT_TRUE(s.finalizada()) << "the first run marks the session finished";
    EXPECT_TRUE(s.control().algoGuardado);
    for (auto const* name : { "VolverAPacientes", "sceneButtons[0]", "sceneButtons[1]", "sceneButtons[2]" })
        EXPECT_TRUE(s.pulsable(name)) << name;
}

// A write the worker could not make keeps the run, its touches as they were, on the hub with
// the notice; accepted again, it is stored once.
TEST(HubSaving, AWriteThatFailsOnTheWorkerKeepsTheRunAndItsTouchesToBeAcceptedAgain)
{
    HubConRepeticion s;
    {
        SQLite::Database otra(s.file(), SQLite::OPEN_READWRITE);
        otra.exec("CREATE TRIGGER lleno BEFORE INSERT ON TouchEventData BEGIN SELECT RAISE(ABORT, 'database "
                  "or disk "
                  "is full'); END");
    }
    s.pulsar("Accept");
    s.resultado();
    EXPECT_FALSE(s.hub().guardando());
    EXPECT_TRUE(s.visible("avisoGuardado"));
    EXPECT_TRUE(s.datos().LastTask);
    EXPECT_EQ(s.datos().touchRecorder().log().samples.size(), 3u);
    for (auto const* name : { "Accept", "Decline", "VolverAPacientes" })
        EXPECT_TRUE(s.pulsable(name)) << name;
    EXPECT_EQ(s.count("select count(*) from Ejercicio"), 0);

    {
        SQLite::Database otra(s.file(), SQLite::OPEN_READWRITE);
        otra.exec("DROP TRIGGER lleno");
    }
    s.pulsar("Accept");
    s.resultado();
    EXPECT_FALSE(s.visible("avisoGuardado"));
    EXPECT_EQ(s.texto("media[0][0]"), "30.0");
    EXPECT_EQ(s.count("select count(*) from Ejercicio"), 1);
    EXPECT_EQ(s.count("select count(*) from TouchEvent"), 3);
    EXPECT_EQ(s.count("select sum(t) from TouchEvent"), 5 + 90 + 250) << "the touches as they were measured";
}

// The worker finds the file damaged: it is closed as damaged and copied aside, untouched, the
// hub keeps the run and says it could not be saved, and the patient list tells why.
TEST(HubSaving, ADamagedFileMetByTheWorkerGoesTheDamagedFilesWay)
{
    HubConRepeticion s;
    auto bytes = Testing::readFile(s.file());
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    bytes[27] = static_cast<char>(bytes[27] + 1);
    Testing::writeFile(s.file(), bytes);

    s.pulsar("Accept");
    s.resultado();
    auto& acceso = *s.estado().acceso;
    EXPECT_EQ(acceso.openState(), AccessBBDD::OpenState::Damaged);
    ASSERT_FALSE(acceso.damagedCopy().empty());
    EXPECT_TRUE(Testing::readFile(acceso.damagedCopy()) == bytes);
    EXPECT_TRUE(Testing::readFile(s.file()) == bytes) << "the damaged file was written into";
    EXPECT_TRUE(s.visible("avisoGuardado"));
    EXPECT_TRUE(s.datos().LastTask);

    s.pulsar("VolverAPacientes");
    s.pulsar("ConfirmarSalida");
    s.trasLaEspera();
    ASSERT_EQ(s.engine().sceneName(), "S2buscarUsuario");
    EXPECT_TRUE(s.visible("avisoBaseDatos"));
    EXPECT_NE(s.texto("textoAvisoBaseDatos").find(acceso.damagedCopy()), std::string::npos);
}

// The program quits while the write is on the worker: the run is in the file all the same.
TEST(HubSaving, QuittingWhileTheWriteIsOnTheWorkerKeepsTheRun)
{
    Testing::TempDir carpeta;
    std::string const file = carpeta.file("dudodacionManos.db");
    {
        std::optional<HubConRepeticion> s;
        s.emplace(carpeta.path().string());
        std::optional<Testing::WorkerGate> gate;
        gate.emplace(s->engine());
        s->pulsar("Accept");
        ASSERT_TRUE(s->hub().guardando());
        // The worker goes on a moment after the program has begun to close.
        std::thread releaser([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            gate->release();
        });
        s.reset();
        releaser.join();
    }
    SQLite::Database db(file, SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("select count(*) from Ejercicio").getInt(), 1);
    EXPECT_EQ(db.execAndGet("select count(*) from TouchEvent").getInt(), 3);
}
