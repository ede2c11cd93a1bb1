#pragma once

#include <string>

namespace Platform {
class Label;
class Object;
struct Rect;
} // namespace Platform

// A notice card for bad input: a short message in the warning colour with a button
// that closes it. It starts hidden; the screen shows it, the clinician closes it.
class Aviso {
public:
    // The card is named `nombre`; its close button runs the handler "OcultarAviso" with
    // the card's name as argument.
    static Platform::Object& build(
        Platform::Object& parent, std::string const& nombre, Platform::Rect rect, Platform::Label** texto);
};
