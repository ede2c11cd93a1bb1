#include "app/Application.h"

#include "app/BuildVersion.h"
#include "app/DataNotice.h"
#include "app/SceneList.h"
#include "app/UnavailableSceneNotice.h"
#include "core/AccessBBDD.h"
#include "platform/engine/Engine.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Display.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/Theme.h"
#include "screens/ClinicSyncStatus.h"
#include "screens/SessionNavigation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

Application::Application(Options options)
{
    if (options.resourcesFolder.empty())
        options.resourcesFolder = defaultResourcesFolder();
    m_services = std::make_unique<Platform::Services>(
        Platform::Services::Options { options.dataFolder, options.resourcesFolder, options.offscreen });
    // Whoever reads the log of a run learns first what ran, on what, with which data.
    auto stored = Platform::Display::storedDensity(m_services->settings());
    Platform::Log::line(std::string("Marevo: version ") + MAREVO_GIT_COMMIT + "; data folder "
        + m_services->dataFolder() + "; database " + AccessBBDD::pathIn(m_services->dataFolder())
        + "; screen " + options.screen + "; stored density "
        + (stored ? Platform::Numbers::formatFloat(*stored) + " framebuffer pixels per inch" : "none"));
    Platform::AtomicFile::removeLeftovers(m_services->dataFolder());
    Platform::Fonts::install();
    Platform::Fonts::warmUp();
    m_engine = std::make_unique<Platform::Engine>(*m_services);
    // The pictures that the screens of a session show first are decoded on the worker
    // thread while the start screen opens, so that no change of screen waits for a file.
    std::vector<std::string> pictures;
    for (auto const& picture : SceneList::picturesShownFirst())
        pictures.push_back(m_services->resourcePath(picture));
    m_engine->runInBackground({},
        [pictures] {
            Platform::PictureCache::preload(pictures);
            return true;
        },
        {});
    m_engine->setClearColor(Platform::Theme::background());
    SceneList::registerAll(*m_engine);
    UnavailableSceneNotice::install(*m_engine, [] {
        auto texto = SessionNavigation::texto(SessionNavigation::NoDisponible);
        return texto.empty() ? std::string("This part of the program is not available in this version.")
                             : texto;
    });
    DataNotice::install(*m_engine);
    // The clinic sync runs beside every scene, from the first on.
    auto& sync = m_engine->persistentRoot().addChild("ClinicSync");
    sync.add<ClinicSyncStatus>();
    m_engine->loadSceneNow(SceneList::names().front());
}

Application::~Application()
{
    m_engine.reset();
    m_services.reset();
}

std::string Application::defaultResourcesFolder()
{
    // An installed copy keeps the assets beside the program; a build uses the source tree's.
    if (QCoreApplication::instance()) {
        QDir beside(QCoreApplication::applicationDirPath() + "/assets");
        if (QFileInfo::exists(beside.filePath("dictionary.xml")))
            return beside.absolutePath().toStdString();
    }
    return MAREVO_ASSETS_DIR;
}
