/*
 * Plays the click sound of its own object when "Reproducir" is called, if it has one.
 */
#include "flow/Music.h"

#include "platform/engine/Object.h"
#include "platform/ui/ClickSound.h"

Music::Music()
{
    bind("Reproducir", [this] { Reproducir(); });
}

void Music::Reproducir()
{
    if (auto* sound = object().get<Platform::ClickSound>())
        sound->play();
}
