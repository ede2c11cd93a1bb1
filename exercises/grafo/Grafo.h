#pragma once

#include "platform/engine/Component.h"

#include <array>
#include <string>

namespace Platform {
class Object;
}

// Shows the model picture of the current figure over exactly the cells that the
// evaluation treats as the figure: the picture is stretched to the bounding box of the
// field's zero cells, in the local units of this component's rectangle (origin at its
// centre). The field comes from Grafomotricidad on the object "Main Camera".
class Grafo : public Platform::Component {
public:
    // The pictures reach two cells beyond the figure's box on every side, so that their
    // guide line is whole at the edges; the box is widened by as much when placing one.
    static constexpr float margenCeldas = 2;

    void start() override;

    // The model pictures of figures 0 to 3; only the current one is shown.
    std::array<Platform::Object*, 4> imagen {};
    // Their pictures, read when shown: resource names, or paths from the root.
    std::array<std::string, 4> archivosImagen;
    // Minimum x, maximum x, minimum y, maximum y of the figure's cells.
    std::array<float, 4> maxPoints {};
    bool hayFigura() const { return m_hayFigura; }

private:
    bool m_hayFigura { false };
};
