#pragma once

#include <memory>
#include <string>

class QSettings;

namespace Platform {

// Stored settings: floats by key in an INI file of the data folder.
class Settings {
public:
    explicit Settings(std::string const& iniPath);
    ~Settings();

    bool hasKey(std::string const& key) const;
    float getFloat(std::string const& key, float fallback = 0) const;
    void setFloat(std::string const& key, float value);
    std::string getString(std::string const& key, std::string const& fallback = {}) const;
    void setString(std::string const& key, std::string const& value);
    // Writes pending changes; false (and a log line) when the file cannot be written.
    bool save();

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_reportedFormatError { false };
};

} // namespace Platform
