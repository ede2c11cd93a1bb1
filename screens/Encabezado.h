#pragma once

namespace Platform {
class Label;
class Object;
} // namespace Platform

// The bar across the top of the set-up screens: a back button at the left, the screen's
// title beside it and room for one action at the right.
class Encabezado {
public:
    struct Partes {
        Platform::Object* barra;
        Platform::Object* atras;
        Platform::Label* titulo;
    };

    static constexpr float alto = 120;

    // The back button is named `nombreAtras` and runs nothing until the screen binds it.
    static Partes build(Platform::Object& root, char const* nombreAtras, char const* nombreTitulo);
};
