#include "app/Application.h"

#include "app/SceneList.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

Application::Application(Options options)
{
    if (options.resourcesFolder.empty())
        options.resourcesFolder = defaultResourcesFolder();
    m_services = std::make_unique<Platform::Services>(
        Platform::Services::Options { options.dataFolder, options.resourcesFolder, options.offscreen });
    m_engine = std::make_unique<Platform::Engine>(*m_services);
    m_engine->setClearColor(Platform::Theme::background());
    SceneList::registerAll(*m_engine);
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
