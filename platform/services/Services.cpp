/*
 * Settles where the program keeps its data and passes addresses and files to the desktop. The
 * constructor must fix the data folder first, because the log file and the settings are both
 * placed in it. openUrl and openFile check their argument, then only log the request when
 * offscreen, or else ask the desktop and return whether it accepted.
 */
#include "platform/services/Services.h"

#include "platform/services/Log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <clocale>

namespace Platform {

Services::Services(Options options)
    : m_dataFolder(std::move(options.dataFolder))
    , m_resourcesFolder(std::move(options.resourcesFolder))
    , m_offscreen(options.offscreen)
{
    if (m_dataFolder.empty())
        m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    QDir dir;
    if (!dir.mkpath(QString::fromStdString(m_dataFolder)))
        Log::line("Services: cannot create the data folder " + m_dataFolder);
    // A relative folder is resolved against the working directory of this moment, so the log and
    // settings paths built from it hold even if that directory changes later.
    m_dataFolder = QFileInfo(QString::fromStdString(m_dataFolder)).absoluteFilePath().toStdString();

    // Creating a real file is the test for write access; the probe removes its file when the
    // constructor ends.
    QTemporaryFile probe(QString::fromStdString(m_dataFolder) + "/.write-test-XXXXXX");
    m_dataFolderWritable = probe.open();
    if (!m_dataFolderWritable)
        Log::line(
            "Services: the data folder " + m_dataFolder + " cannot be written; nothing new will be stored");
    else
        Log::setFile(m_dataFolder + "/marevo.log");

    // Made even when the folder cannot be written: stored values may still be readable, and
    // settings() dereferences this pointer without a check.
    m_settings = std::make_unique<Settings>(m_dataFolder + "/settings.ini");
}

Services::~Services() = default;

std::string Services::systemLanguage() const
{
    if (!m_languageOverride.empty())
        return m_languageOverride;
    // QLocale::system() follows LANG / LC_ALL / LC_MESSAGES on the desktop.
    auto name = QLocale::system().name().toStdString();
    // "ca_ES" gives "ca"; a name without any of these separators is returned whole.
    auto cut = name.find_first_of("_-.");
    return cut == std::string::npos ? name : name.substr(0, cut);
}

void Services::useInvariantNumberFormat()
{
    // Both calls act on the whole process, and the Qt default reaches only QLocale objects
    // constructed without arguments afterwards.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

bool Services::openUrl(std::string const& url)
{
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    auto scheme = parsed.scheme().toLower();
    // An address can parse with a web scheme and still name no host, so the host is checked
    // separately.
    if (!parsed.isValid() || (scheme != "http" && scheme != "https") || parsed.host().isEmpty()) {
        Log::line("Services: not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Noted before the desktop is asked, so openedUrls() also holds addresses the system then
    // failed to open, but none refused above.
    m_openedUrls.push_back(url);
    if (m_offscreen) {
        Log::line("Services: would open " + url);
        return true;
    }
    if (!QDesktopServices::openUrl(parsed)) {
        Log::line("Services: the system could not open " + url);
        return false;
    }
    return true;
}

bool Services::openFile(std::string const& path)
{
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        Log::line("Services: cannot open " + path + ": there is no such file");
        return false;
    }
    if (m_offscreen) {
        Log::line("Services: would open the file " + path);
        return true;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
        Log::line("Services: the system could not open " + path);
        return false;
    }
    return true;
}

} // namespace Platform
