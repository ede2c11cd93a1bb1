#include "platform/services/Settings.h"

#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include "platform/services/AtomicFile.h"

#include <QSettings>
#include <fstream>
#include <sstream>

namespace Platform {

namespace {

// QSettings turns a value written as "@Variant(...)" into a serialized Qt object of any
// type, a picture among them, which can stop the program outright. The program never
// writes one (a text of its own that begins with "@" is stored as "@@"), so such a line
// came from elsewhere: it is taken out before the file is read, and the log says which.
void dropSerializedObjects(std::string const& iniPath)
{
    std::ifstream in(iniPath, std::ios::binary);
    if (!in)
        return;
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    if (text.find("Variant(") == std::string::npos)
        return;
    std::string kept;
    std::string dropped;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto equals = line.find('=');
        auto value = equals == std::string::npos ? std::string::npos : line.find_first_not_of(" \t\"", equals + 1);
        // Also in its escaped forms, which QSettings reads the same way.
        bool serialized = value != std::string::npos
            && (line.compare(value, 9, "@Variant(") == 0 || line.compare(value, 12, "\\x40Variant(") == 0
                || line.compare(value, 14, "\\u0040Variant(") == 0);
        if (serialized) {
            auto key = line.substr(0, equals);
            dropped += (dropped.empty() ? "" : ", ") + key;
            continue;
        }
        kept += line + "\n";
    }
    if (dropped.empty())
        return;
    Log::line("Settings: " + iniPath + " held values that are no plain text or number (" + dropped
        + "); they are left out");
    AtomicFile::write(iniPath, kept);
}

} // namespace

Settings::Settings(std::string const& iniPath)
{
    dropSerializedObjects(iniPath);
    m_settings = std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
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
