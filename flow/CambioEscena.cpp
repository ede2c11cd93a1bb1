/*
 * Moves the program between scenes and exercises. A button bound here calls a handler by its name;
 * most handlers do an immediate part, then schedule a second bound method that loads a scene or
 * passes control to the exercise sequencer. m_esperando is set from the scheduling until that
 * second method starts, and bound buttons ignore presses meanwhile. The handlers also clear or
 * renew the collector's LastTask, the record of the pending run, so its state has to fit the move
 * being made. The sequencer and the collector are looked up by object name at each use and may be
 * absent.
 */
#include "flow/CambioEscena.h"

#include "core/EstadoJuego.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "flow/Music.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickSound.h"

#include <utility>

using Platform::Log;

namespace {

struct EscenaFija {
    char const* handler;
    char const* escena;
};

// The constructor turns each row into a method callable by name, so a new fixed destination needs
// only a row here to be usable with bindButton.
constexpr EscenaFija escenasFijas[] = {
    { "InicioTestPinza", "Pinza" },
    { "InicioTestTap", "Test_Tapping" },
    { "InicioTestExt", "Extension" },
    { "InicioTestPurdue", "PurduePegboardTest" },
    { "Instrucciones2", "Instrucciones2" },
    { "InicioTestMovAnal", "MovAnaliticos" },
    { "InicioTestM", "GrafoTest" },
    { "InicioTestS", "DibujarS" },
    { "InicioTest3", "DibujarTres" },
    { "InicioTestEsp", "DibujarEspira" },
    { "Home", "S1login" },
    { "BuscarUsuario", "S2buscarUsuario" },
    { "CrearUsuario", "S2crearUsuario" },
    { "EditarUsuario", "S2editarUsuario" },
    { "SeleccionarJuegos", "S3seleccionarJuegos" },
    { "Resultados", "S9resultados" },
};

} // namespace

// click() looks up the object by the name "Music", so a different name here would silence it
// without an error.
CambioEscena& CambioEscena::addTo(Platform::Object& root)
{
    auto& music = root.addChild("Music", Platform::Rect::fill());
    music.add<Platform::ClickSound>("click.wav");
    music.add<Music>();
    return root.addChild("CambioEscena", Platform::Rect::fill()).add<CambioEscena>();
}

CambioEscena::CambioEscena()
{
    for (auto const& fija : escenasFijas) {
        std::string escena = fija.escena;
        bind(fija.handler, [this, escena] { cargarTrasEspera(escena); });
    }
    bind("SiguienteEjercicio", [this] { SiguienteEjercicio(); });
    bind("SiguienteEjercicio_NoGuardar", [this] { SiguienteEjercicio_NoGuardar(); });
    bind("RepetirEjercicio", [this] { RepetirEjercicio(); });
    bind("IrAResultado", [this] { IrAResultado(); });
    bind("PasarEjercicio", [this] { PasarEjercicio(); });
    bind("Salir", [this] { Salir(); });
    bind("SaltarEjercicio", [this] { SaltarEjercicio(); });
    bind("Next", [this] { Next(); });
    bind("VolverAPacientes", [this] { VolverAPacientes(); });

    // The delayed parts; a press is honoured again once the delay is over.
    std::pair<char const*, void (CambioEscena::*)()> const retrasados[] = {
        { "Load", &CambioEscena::Load },
        { "Pasando", &CambioEscena::Pasando },
        { "PasandoSinGuardar", &CambioEscena::PasandoSinGuardar },
        { "Repitiendo", &CambioEscena::Repitiendo },
        { "irResultados", &CambioEscena::irResultados },
        { "PasandoEjercicio", &CambioEscena::PasandoEjercicio },
        { "Saliendo", &CambioEscena::Saliendo },
        { "SaliendoAPacientes", &CambioEscena::SaliendoAPacientes },
    };
    // Every name given to esperar must be in this list: only these wrappers clear m_esperando, and
    // a delayed method bound without one would leave the bound buttons dead.
    for (auto [nombre, metodo] : retrasados) {
        // Clang 14 (the fuzz build) cannot capture a structured binding by name.
        bind(nombre, [this, metodo = metodo] {
            // Cleared before the method runs, so that a method which schedules another wait would
            // keep the flag it sets.
            m_esperando = false;
            (this->*metodo)();
        });
    }
}

// The object needs its Button and the name must be bound beforehand. Only the navigation handler
// is held back during a delay; other handlers on the same button need their own guard, as
// Toques::CountRep has.
void CambioEscena::bindButton(Platform::Object& button, std::string const& handler)
{
    auto* b = button.get<Platform::Button>();
    MV_ASSERT(b, "CambioEscena::bindButton: the object has no Button; add one before binding a handler");
    MV_ASSERT(hasMethod(handler), "CambioEscena::bindButton: there is no navigation handler of that name");
    b->onPress(handler, [self = weak<CambioEscena>(), handler] {
        auto* c = self.get();
        // Once a press has scheduled a move, the scene is being left: a second press in
        // the delay, of this or another button, would undo the first one's immediate
        // part (a repeat clears the pending run that a next press is taking to the hub).
        if (!c || c->m_esperando)
            return;
        c->callMethod(handler);
    });
}

// The target waits in scene until Load reads it. For example, "Home" stores "S1login" and Load
// opens that after the delay; a direct call made in between replaces the target.
void CambioEscena::cargarTrasEspera(std::string escena)
{
    scene = std::move(escena);
    esperar("Load");
}

// This method and those down to Resultados go through the bound name, so the scene is named only
// in the table. That does not recurse, because the name is bound to cargarTrasEspera and not to
// the method. Such a call bypasses the check for a scheduled move that bindButton makes.
void CambioEscena::InicioTestPinza()
{
    callMethod("InicioTestPinza");
}
void CambioEscena::InicioTestTap()
{
    callMethod("InicioTestTap");
}
void CambioEscena::InicioTestExt()
{
    callMethod("InicioTestExt");
}
void CambioEscena::InicioTestPurdue()
{
    callMethod("InicioTestPurdue");
}
void CambioEscena::Instrucciones2()
{
    callMethod("Instrucciones2");
}
void CambioEscena::InicioTestMovAnal()
{
    callMethod("InicioTestMovAnal");
}
void CambioEscena::InicioTestM()
{
    callMethod("InicioTestM");
}
void CambioEscena::InicioTestS()
{
    callMethod("InicioTestS");
}
void CambioEscena::InicioTest3()
{
    callMethod("InicioTest3");
}
void CambioEscena::InicioTestEsp()
{
    callMethod("InicioTestEsp");
}
void CambioEscena::Home()
{
    callMethod("Home");
}
void CambioEscena::BuscarUsuario()
{
    callMethod("BuscarUsuario");
}
void CambioEscena::CrearUsuario()
{
    callMethod("CrearUsuario");
}
void CambioEscena::EditarUsuario()
{
    callMethod("EditarUsuario");
}
void CambioEscena::SeleccionarJuegos()
{
    callMethod("SeleccionarJuegos");
}
void CambioEscena::Resultados()
{
    callMethod("Resultados");
}

void CambioEscena::SiguienteEjercicio()
{
    click();
    esperar("Pasando");
}

void CambioEscena::SiguienteEjercicio_NoGuardar()
{
    click();
    esperar("PasandoSinGuardar");
}

void CambioEscena::RepetirEjercicio()
{
    // Returning before esperar leaves m_esperando unset, so the other buttons keep working.
    if (sessionEnded())
        return;
    // The pending run is dropped at the press; Repitiendo sets a fresh one after the delay.
    if (auto* d = datos())
        d->LastTask.reset();
    click();
    // After the last graphomotor figure a new run starts again at the first.
    if (auto* estado = EstadoJuego::estadoJuego; estado && estado->escena == 3)
        estado->escena = 0;
    esperar("Repitiendo");
}

void CambioEscena::IrAResultado()
{
    click();
    esperar("irResultados");
}

void CambioEscena::PasarEjercicio()
{
    // As with a repeat, the old record goes now and PasandoEjercicio puts a new one in place.
    if (auto* d = datos())
        d->LastTask.reset();
    esperar("PasandoEjercicio");
}

void CambioEscena::Salir()
{
    esperar("Saliendo");
}

// Acts at once, with no delay and without setting m_esperando.
void CambioEscena::SaltarEjercicio()
{
    if (auto* c = control())
        c->SaltarEjercicio();
}

// Also acts without a delay. The repetition counts and the pending run are cleared first, before
// the sequencer moves.
void CambioEscena::Next()
{
    if (auto* d = datos()) {
        d->repetitions = {};
        d->LastTask.reset();
    }
    auto* c = control();
    if (!c)
        return;
    // After the last exercise the sequencer ends the session and keeps its position.
    if (!c->sessionEnded() && c->juegoActual + 1 < c->numeroEjercicios()) {
        // With three exercises, position 1 moves to 2 because 2 < 3; at position 2 the test 3 < 3
        // fails and the other branch runs.
        c->juegoActual += 1;
        c->ResultadosEntreEjercicios();
    } else {
        c->SiguienteEjercicio(false);
    }
}

void CambioEscena::VolverAPacientes()
{
    // The key as well as the button lands here; a move already scheduled goes first.
    if (m_esperando)
        return;
    click();
    esperar("SaliendoAPacientes");
}

void CambioEscena::SaliendoAPacientes()
{
    // The session is left while its sequencer still exists, so this must precede the loop that
    // destroys it. The direct lookup, unlike control(), logs nothing when there is none.
    if (auto* c = engine().findComponent<ControlEjercicios>("ControlEjercicios"))
        c->dejarSesion();
    for (char const* name : { "ControlEjercicios", "Datos" }) {
        if (auto* o = engine().find(name))
            engine().destroy(*o);
    }
    engine().loadScene("S2buscarUsuario");
}

void CambioEscena::Load()
{
    if (scene.empty()) {
        Log::line("CambioEscena: Load has no scene to load");
        return;
    }
    engine().loadScene(scene);
}

void CambioEscena::Pasando()
{
    if (auto* c = control())
        c->ResultadosEntreEjercicios();
}

void CambioEscena::PasandoSinGuardar()
{
    if (auto* c = control())
        c->SiguienteEjercicio(false);
}

void CambioEscena::Repitiendo()
{
    // A run is never begun in a session the clinician has ended: no pending record.
    if (sessionEnded())
        return;
    // The new record is in place before the sequencer is told to repeat.
    if (auto* d = datos())
        d->LastTask = Ejercicio(0, 0);
    if (auto* c = control())
        c->RepetirEjercicio();
}

void CambioEscena::irResultados()
{
    if (auto* c = control())
        c->IrResultados();
}

void CambioEscena::PasandoEjercicio()
{
    auto* d = datos();
    if (d)
        d->LastTask = Ejercicio(0, 0);
    if (auto* c = control()) {
        // This call can end the session, so sessionEnded() is asked only after it; asked earlier,
        // it would miss that and leave a record pending.
        c->SiguienteEjercicio(false);
        // Past the last exercise the session has ended, and no run is pending in it.
        if (d && c->sessionEnded())
            d->LastTask.reset();
    }
}

void CambioEscena::Saliendo()
{
    engine().services().quit();
}

// Expects a name from the constructor's list of delayed methods. It does not check for a move
// already scheduled; that is up to the caller.
void CambioEscena::esperar(char const* metodo)
{
    m_esperando = true;
    invoke(metodo, time);
}

void CambioEscena::click()
{
    if (auto* music = engine().findComponent<Music>("Music"))
        music->Reproducir();
}

// May return null after logging it, so callers test the result.
DatosQueGuardar* CambioEscena::datos() const
{
    auto* d = engine().findComponent<DatosQueGuardar>("Datos");
    if (!d)
        Log::line("CambioEscena: there is no results collector \"Datos\" in this scene");
    return d;
}

// A missing sequencer counts as a session that has not ended, and control() then reports its
// absence when the move is carried out.
bool CambioEscena::sessionEnded() const
{
    auto* c = engine().findComponent<ControlEjercicios>("ControlEjercicios");
    if (c && c->sessionEnded()) {
        Log::line("CambioEscena: the session has been ended; no further run starts in it");
        return true;
    }
    return false;
}

ControlEjercicios* CambioEscena::control() const
{
    auto* c = engine().findComponent<ControlEjercicios>("ControlEjercicios");
    if (!c)
        Log::line("CambioEscena: there is no exercise sequencer \"ControlEjercicios\" in this scene");
    return c;
}
