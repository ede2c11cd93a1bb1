#pragma once

#include "platform/engine/Component.h"

// A bar five centimetres long by the stored density, to hold a ruler against: if the
// ruler reads otherwise, every distance the exercises measure is off by as much.
class ReglaDensidad : public Platform::Component {
public:
    void render(Platform::RenderContext&) override;

    static constexpr float centimetros = 5;
};
