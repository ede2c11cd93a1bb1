/*
 * Plays a short sound on request and stays silent where it cannot. play() counts the request, then
 * checks for attachment, a window and an output device before it loads the effect, which later
 * clicks reuse. The reason for silence is logged once per run, through a flag shared by all
 * ClickSound objects.
 */
#include "platform/ui/ClickSound.h"

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace Platform {

namespace {

bool& silenceReported()
{
    static bool reported = false;
    return reported;
}

void reportSilenceOnce(std::string const& why)
{
    if (silenceReported())
        return;
    silenceReported() = true;
    Log::line("ClickSound: " + why + "; the clicks of this run are silent");
}

// The first answer holds for the whole run, so a device connected later does not change it.
bool audioOutputAvailable()
{
    // Asking for the devices wakes the audio back end; once per run is enough.
    static bool const available = !QMediaDevices::audioOutputs().isEmpty();
    return available;
}

} // namespace

struct ClickSound::Impl {
    QSoundEffect effect;
};

ClickSound::ClickSound(std::string file)
    : m_file(std::move(file))
{
}

ClickSound::~ClickSound() = default;

void ClickSound::play()
{
    ++m_plays;
    // This check comes before engine() is used to reach the services.
    if (!isAttached())
        return;
    auto& services = engine().services();
    if (services.offscreen()) {
        reportSilenceOnce("there is no audio output without a window");
        return;
    }
    if (!audioOutputAvailable()) {
        reportSilenceOnce("this machine has no audio output device");
        return;
    }
    // m_impl stays null while the sound file is missing, so a later click looks for it again.
    if (!m_impl) {
        auto path = QString::fromStdString(services.resourcePath(m_file));
        if (!QFileInfo::exists(path)) {
            reportSilenceOnce("the sound " + path.toStdString() + " is missing");
            return;
        }
        m_impl = std::make_unique<Impl>();
        m_impl->effect.setSource(QUrl::fromLocalFile(path));
        m_impl->effect.setVolume(0.6f);
    }
    // Stopping first makes a quick second click start the sound over.
    m_impl->effect.stop();
    m_impl->effect.play();
}

} // namespace Platform
