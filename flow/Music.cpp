#include "flow/Music.h"

#include "platform/ClickSound.h"
#include "platform/Object.h"

Music::Music()
{
    bind("Reproducir", [this] { Reproducir(); });
}

void Music::Reproducir()
{
    if (auto* sound = object().get<Platform::ClickSound>())
        sound->play();
}
