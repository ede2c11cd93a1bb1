/*
 * Animates the object's image with one endless routine, which reiniciar() replaces and detener()
 * stops. The routine looks up the image and the frame list on each turn, so changes to either take
 * effect while it runs.
 */
#include "screens/Gif.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

using namespace Platform;

Gif::Gif()
{
    bind("reiniciar", [this] { reiniciar(); });
    bind("detener", [this] { detener(); });
}

void Gif::start()
{
    // A loop begun before start() is left to run on.
    if (!m_animando)
        reiniciar();
}

void Gif::reiniciar()
{
    detener();
    m_animando = true;
    startRoutine(bucle());
}

void Gif::detener()
{
    stopAllRoutines();
    m_animando = false;
}

Routine Gif::bucle()
{
    size_t i = 0;
    for (;;) {
        auto* image = object().get<Image>();
        if (!textures.empty()) {
            // The remainder keeps the index valid if the list has become shorter during the wait.
            if (image)
                image->setPicture(textures[i % textures.size()]);
            i = (i + 1) % textures.size();
            co_await WaitSeconds { duration };
        } else {
            if (image)
                image->setRotation(image->rotation() + duration * static_cast<float>(engine().deltaTime()));
            co_await NextFrame {};
        }
    }
}
