#pragma once

#include "platform/services/Display.h"
#include "platform/services/Settings.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The device and application services the scenes reach: folders, settings, language,
// quitting, opening addresses and files.
class Services {
public:
    struct Options {
        std::string dataFolder; // empty: the platform's application data location
        std::string resourcesFolder; // the installed assets
        bool offscreen { false }; // no window: nothing is opened outside the program
    };

    explicit Services(Options options);
    ~Services();

    std::string const& dataFolder() const { return m_dataFolder; }
    bool dataFolderWritable() const { return m_dataFolderWritable; }
    std::string const& resourcesFolder() const { return m_resourcesFolder; }
    std::string resourcePath(std::string const& relative) const { return m_resourcesFolder + "/" + relative; }
    bool offscreen() const { return m_offscreen; }

    Settings& settings() { return *m_settings; }
    // What the window reports about the screen (pixel density, largest resolution).
    Display& display() { return m_display; }

    // The two-letter code of the system language ("es", "ca", "fr", ...), from the locale.
    std::string systemLanguage() const;
    void setSystemLanguage(std::string code) { m_languageOverride = std::move(code); }

    // Numbers are written with "." and no grouping whatever the host locale; this also
    // sets the C and Qt locales of the process to match, for any library that asks them.
    void useInvariantNumberFormat();

    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Only web addresses (http and https) are opened; anything else is logged and
    // ignored. Without a window the request is only logged and remembered.
    bool openUrl(std::string const& url);
    bool openFile(std::string const& path);
    std::vector<std::string> const& openedUrls() const { return m_openedUrls; }

private:
    std::string m_dataFolder;
    std::string m_resourcesFolder;
    bool m_dataFolderWritable { false };
    bool m_offscreen { false };
    bool m_quitRequested { false };
    std::string m_languageOverride;
    std::vector<std::string> m_openedUrls;
    std::unique_ptr<Settings> m_settings;
    Display m_display;
};

} // namespace Platform
