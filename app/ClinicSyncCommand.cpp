#include "app/ClinicSyncCommand.h"

#include "core/ClinicSync.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

#include <QGuiApplication>
#include <cstdio>

int ClinicSyncCommand::run(int argc, char** argv, std::string const& dataFolder)
{
    // No window, but the settings are read as the program always reads them, with a
    // GUI application running.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log file keeps the whole story, Qt's own warnings included; the terminal gets
    // the one line below.
    Platform::Log::setQuiet(true);
    Platform::Log::takeQtMessages();
    QGuiApplication qtApp(argc, argv);
    QGuiApplication::setApplicationName("marevo");
    QGuiApplication::setOrganizationName("marevo");
    Platform::Services services(Platform::Services::Options { dataFolder, {}, true });
    std::string setting = services.settings().getString("clinicServer");
    std::string tablet = services.settings().getString("tabletName");
    ClinicSync::Result result;
    std::string whyNot;
    auto connection = setting.empty() ? std::optional<std::string>(std::string())
                                      : ClinicSync::connectionString(setting, services.dataFolder(), whyNot);
    if (!connection) {
        result.outcome = ClinicSync::Outcome::Passfile;
        result.message = whyNot;
    } else {
        result = ClinicSync::run({ services.dataFolder(), *connection,
            tablet.empty() ? ClinicSync::defaultTabletName() : tablet, 0 });
    }
    Platform::Log::line(
        "ClinicSync: " + std::string(ClinicSync::outcomeName(result.outcome)) + ": " + result.message);
    if (result.outcome == ClinicSync::Outcome::Done) {
        std::printf("marevo: %s\n", result.message.c_str());
        return 0;
    }
    std::fprintf(stderr, "marevo: sync failed (%s): %s\n", ClinicSync::outcomeName(result.outcome),
        result.message.c_str());
    return 1;
}
