#pragma once

#include <string>

namespace Platform {
class Object;
class Services;
} // namespace Platform
class CambioEscena;

// The ways out that every screen of a session shares: the button back to the patient
// list in a screen's title bar, and the texts of the key "Navegacion".
class SessionNavigation {
public:
    enum Parte {
        Pacientes = 0,
        PreguntaPendiente = 1,
        Quedarse = 2,
        SalirYPerder = 3,
        SegundosRestantes = 4,
        NoDisponible = 5,
    };

    // A part of the current language's navigation text, or "" without one.
    static std::string texto(Parte parte);
    // The current patient and the session's arm, for a title bar; "" without a patient.
    static std::string pacienteYBrazo();
    // The button "VolverAPacientes" at the right end of a dark title bar. It runs
    // nothing until the screen gives it a handler.
    static Platform::Object& botonPacientes(Platform::Object& barra);

    // The research group's web address, the setting "logoUrl"; "" while it is not set,
    // and then no screen shows a link to it.
    static std::string direccionDelGrupo(Platform::Services& services);
    // The rich text with every link pointing at `direccion`.
    static std::string conEnlace(std::string const& texto, std::string const& direccion);
};
