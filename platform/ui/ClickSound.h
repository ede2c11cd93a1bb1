#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>

namespace Platform {

// A short sound of the resources folder, played from its start on demand: the click of
// the navigation buttons. Without an audio output (runs without a window, a machine
// without sound) it stays silent; the first such click of a run is logged.
class ClickSound : public Component {
public:
    explicit ClickSound(std::string file = "click.wav");
    ~ClickSound() override;

    void play();
    // Clicks asked for, heard or not.
    int plays() const { return m_plays; }
    std::string const& file() const { return m_file; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_file;
    int m_plays { 0 };
};

} // namespace Platform
