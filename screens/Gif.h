#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <string>
#include <vector>

// A looping picture on its object's image: the frames in turn, `duration` seconds each,
// from the first again after the last. Without frames it is a spinner that turns the
// picture `duration` degrees per second.
class Gif : public Platform::Component {
public:
    Gif();

    void start() override;
    // Starts the loop afresh at frame 0 (stopping the one running); stops it.
    void reiniciar();
    void detener();
    bool animando() const { return m_animando; }

    float duration { 0.5f };
    // Picture files, full paths.
    std::vector<std::string> textures;

private:
    Platform::Routine bucle();
    bool m_animando { false };
};
