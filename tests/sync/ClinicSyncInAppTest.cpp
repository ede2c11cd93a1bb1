/*
 * Opens the patient list of the real application on a tablet whose patient has the same name as
 * one already on the server. The scene starts a sync in the background, and the test runs frames
 * until the status label settles, then reads the labels and the database. Afterwards it stops the
 * server and opens the list again to see the unreachable message.
 */
#include "app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Label.h"
#include "sync/PgServer.h"
#include "sync/SyncTablet.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using Testing::PgServer;
using Testing::SyncTablet;

namespace {

std::string labelText(Platform::Engine& engine, char const* name)
{
    // A missing label gives a text of its own, so the comparison fails with a readable value
    // instead of a crash.
    auto* label = engine.findComponent<Platform::Label>(name);
    return label ? label->text() : std::string("(no label)");
}

// Frames until the label reads something other than the syncing line, for at most 20 s.
std::string settledText(Platform::Engine& engine, char const* name)
{
    for (int i = 0; i < 2000; ++i) {
        // Frames advance the engine by a simulated 1/60 s, while the sleep below gives the worker
        // real time.
        engine.frame(1.0 / 60);
        auto text = labelText(engine, name);
        // "(no label)" passes this test too, so a missing label returns at once.
        if (text.find("Syncing") == std::string::npos)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After the time limit the syncing text itself goes back and shows up in the failure.
    return labelText(engine, name);
}

} // namespace

TEST(ClinicSyncInApp, ThePatientListSyncsInTheBackgroundAndSaysSoAndWhatClashed)
{
    PgServer server;
    // A machine that cannot host the server skips the test; a server that should run but fails is
    // an error.
    if (!server.cannotRunHere().empty())
        GTEST_SKIP() << server.cannotRunHere();
    ASSERT_TRUE(server.ok()) << server.failure();
    SyncTablet other("tablet-b", server);
    other.addPatient("Ana");
    // The other tablet must sync first, since the patient who arrives second is the one renamed.
    ASSERT_EQ(other.sync().outcome, ClinicSync::Outcome::Done);
    SyncTablet here("tablet-a", server);
    here.addPatient("Ana");
    {
        // Saved before the application is built, so that it finds the server at its start.
        Platform::Settings settings(here.folder() + "/settings.ini");
        settings.setString("clinicServer", server.tabletConnection());
        settings.setString("tabletName", "tablet-a");
        ASSERT_TRUE(settings.save());
    }
    Application app({ here.folder(), "", true });
    auto& engine = app.engine();
    engine.runFrames(2, 1.0 / 60);
    ASSERT_TRUE(engine.loadScene("S2buscarUsuario"));
    engine.runFrames(2, 1.0 / 60);
    ASSERT_EQ(engine.sceneName(), "S2buscarUsuario");
    EXPECT_EQ(settledText(engine, "estadoSincronizacion"), "Synced just now");
    // This tablet's "Ana" reached the server second; the list names both.
    engine.loadScene("S2buscarUsuario");
    engine.runFrames(2, 1.0 / 60);
    EXPECT_EQ(labelText(engine, "avisoSincronizacion"),
        "Two patients were named \"Ana\": the second is now \"Ana (2)\"");
    EXPECT_EQ(here.one("SELECT group_concat(nombre, ', ') FROM (SELECT nombre FROM User ORDER BY nombre)"),
        "Ana, Ana (2)");
    engine.saveScreenshot(here.folder() + "/patients_synced.png");
    if (auto* keep = std::getenv("MAREVO_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(
            here.folder() + "/patients_synced.png", keep, std::filesystem::copy_options::overwrite_existing);

    // Without a server the line says so, with the sessions that wait.
    server.stopImmediately();
    // This session is never pushed and is the 1 in the message below.
    here.addSession(1);
    engine.loadScene("S2buscarUsuario");
    engine.runFrames(2, 1.0 / 60);
    EXPECT_EQ(settledText(engine, "estadoSincronizacion"), "Clinic server unreachable: 1 sessions waiting");
}
