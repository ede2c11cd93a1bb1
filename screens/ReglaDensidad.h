#pragma once

#include "platform/engine/Component.h"

// A bar five centimetres long by the stored density, to hold a ruler against: if the
// ruler reads otherwise, every distance the exercises measure is off by as much. The bar
// is an object of its own ("ReglaDensidadBarra") as long as the drawn line, so that a
// script can check its length in framebuffer pixels.
class ReglaDensidad : public Platform::Component {
public:
    void awake() override;
    void update(float dt) override;
    void render(Platform::RenderContext&) override;

    static constexpr float centimetros = 5;

private:
    // Lays the bar out at the length the stored density gives; hides it when no usable
    // density is stored.
    void placeBar();

    Platform::Object* m_barra { nullptr };
};
