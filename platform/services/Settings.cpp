#include "platform/services/Settings.h"

#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <QSettings>

namespace Platform {

Settings::Settings(std::string const& iniPath)
    : m_settings(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat))
{
}

Settings::~Settings()
{
    save();
}

bool Settings::hasKey(std::string const& key) const
{
    return m_settings->contains(QString::fromStdString(key));
}

float Settings::getFloat(std::string const& key, float fallback) const
{
    auto value = m_settings->value(QString::fromStdString(key));
    if (!value.isValid())
        return fallback;
    // Stored as text in the system's own number form, so the file reads the same
    // whatever the host's locale.
    auto parsed = Numbers::parseFloat(value.toString().toStdString());
    if (!parsed) {
        Log::line("Settings: the value of \"" + key + "\" is not a number; using the default");
        return fallback;
    }
    return *parsed;
}

void Settings::setFloat(std::string const& key, float value)
{
    m_settings->setValue(QString::fromStdString(key), QString::fromStdString(Numbers::formatFloat(value)));
    save();
}

std::string Settings::getString(std::string const& key, std::string const& fallback) const
{
    auto value = m_settings->value(QString::fromStdString(key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void Settings::setString(std::string const& key, std::string const& value)
{
    m_settings->setValue(QString::fromStdString(key), QString::fromStdString(value));
    save();
}

bool Settings::save()
{
    m_settings->sync();
    auto status = m_settings->status();
    if (status == QSettings::FormatError) {
        // Qt keeps reporting the unreadable file it started from; what it writes is sound.
        if (!m_reportedFormatError) {
            Log::line("Settings: " + m_settings->fileName().toStdString()
                + " could not be read as settings; its values are lost and it is written anew with the "
                  "current ones");
            m_reportedFormatError = true;
        }
        return true;
    }
    if (status != QSettings::NoError) {
        Log::line("Settings: cannot write " + m_settings->fileName().toStdString());
        return false;
    }
    return true;
}

} // namespace Platform
