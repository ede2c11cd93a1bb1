#pragma once

#include "platform/engine/Component.h"

#include <optional>
#include <string>

namespace Platform {
class Object;
}
class ControlEjercicios;
class DatosQueGuardar;

// The navigation handlers that buttons run. Most act after `time` seconds, so that the
// press is seen and the click heard; the delayed part is a method called by its name.
class CambioEscena : public Platform::Component {
public:
    // Adds to a scene the object "CambioEscena" with this component and the object
    // "Music" with the click; the scene binds its buttons to the returned handlers.
    static CambioEscena& addTo(Platform::Object& root);

    CambioEscena();

    // Makes the button on that object run the handler bound under that name here; the
    // handler name is also what scripts' `click @HANDLER` find.
    void bindButton(Platform::Object& button, std::string const& handler);

    // Handlers that load a fixed scene after the delay, without a click.
    void InicioTestPinza();
    void InicioTestTap();
    void InicioTestExt();
    void InicioTestPurdue();
    void Instrucciones2();
    void InicioTestMovAnal();
    void InicioTestM();
    void InicioTestS();
    void InicioTest3();
    void InicioTestEsp();
    void Home();
    void BuscarUsuario();
    void CrearUsuario();
    void EditarUsuario();
    void SeleccionarJuegos();
    void Resultados();

    // Handlers of the assessment flow.
    void SiguienteEjercicio();
    void SiguienteEjercicio_NoGuardar();
    void RepetirEjercicio();
    void IrAResultado();
    void PasarEjercicio();
    void Salir();
    void SaltarEjercicio();
    void Next();
    // Leaves the session for the patient list: the sequencer and the collector go, with
    // anything measured and not yet kept, so that the next session starts clean.
    void VolverAPacientes();

    // The delayed parts, also callable directly.
    void Load();
    void Pasando();
    void PasandoSinGuardar();
    void Repitiendo();
    void irResultados();
    void PasandoEjercicio();
    void Saliendo();
    void SaliendoAPacientes();

    // Seconds; a double, so that 0.3 s at 60 Hz is exactly the 18th frame.
    double time { 0.3 };

    // Whether a press has scheduled a move that has not run yet: the scene is being left.
    bool esperando() const { return m_esperando; }
    std::string scene;

private:
    void cargarTrasEspera(std::string escena);
    // Calls the delayed part after `time`; until it runs, button presses are ignored.
    void esperar(char const* metodo);
    void click();
    DatosQueGuardar* datos() const;
    ControlEjercicios* control() const;
    // Whether the sequencer holds a session the clinician has ended (logged when so).
    bool sessionEnded() const;

    bool m_esperando { false };
};
