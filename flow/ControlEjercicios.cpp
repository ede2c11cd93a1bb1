#include "flow/ControlEjercicios.h"

#include "core/EstadoJuego.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Text.h"

#include <algorithm>

using Platform::Log;

ControlEjercicios* ControlEjercicios::controlEjercicios = nullptr;

ControlEjercicios::ControlEjercicios()
{
    bind("ActualizarEjercicios", [this] { ActualizarEjercicios(); });
    bind("ResultadosEntreEjercicios", [this] { ResultadosEntreEjercicios(); });
    bind("SaveGame", [this] { SaveGame(); });
    bind("SaltarEjercicio", [this] { SaltarEjercicio(); });
    bind("RepetirEjercicio", [this] { RepetirEjercicio(); });
    bind("IrResultados", [this] { IrResultados(); });
}

ControlEjercicios::~ControlEjercicios()
{
    if (controlEjercicios == this)
        controlEjercicios = nullptr;
}

void ControlEjercicios::awake()
{
    if (controlEjercicios && controlEjercicios != this) {
        Log::line("ControlEjercicios: a sequencer exists already; the new one removes itself");
        engine().destroy(object());
        return;
    }
    controlEjercicios = this;
    engine().dontDestroyOnLoad(object());
    if (auto* estado = EstadoJuego::estadoJuego)
        ejercicios = &estado->usuarioActual.listaJuegos;
}

void ControlEjercicios::ActualizarEjercicios()
{
    juegoActual = 0;
    m_sessionEnded = false;
    m_marcadaFinalizada = false;
    m_ficheroEscrito = false;
    // The patient list leads to a new session without the start screen; runs saved in
    // the one before must not mark this one finished or give it a session file.
    algoGuardado = false;
    auto* estado = EstadoJuego::estadoJuego;
    ejercicios = estado ? &estado->usuarioActual.listaJuegos : nullptr;
}

int ControlEjercicios::numeroEjercicios() const
{
    return ejercicios ? static_cast<int>(ejercicios->size()) : 0;
}

void ControlEjercicios::ResultadosEntreEjercicios()
{
    engine().loadScene("S5ResultadosEntreEjercicios");
}

bool ControlEjercicios::SaveGame()
{
    if (m_sessionEnded) {
        Log::line("ControlEjercicios: the session has been ended; the run is not stored in it");
        return false;
    }
    auto* collector = datos();
    if (!collector || !collector->Guardar(juegoActual))
        return false;
    algoGuardado = true;
    // Finished as soon as something is stored, so that a crash or a power cut before the
    // results leaves the runs on the results screens. Tried again with the next run.
    if (!m_marcadaFinalizada) {
        if (auto* estado = EstadoJuego::estadoJuego; estado && estado->acceso)
            m_marcadaFinalizada = estado->acceso->setFinalizado(estado->usuarioActual.idSesion);
    }
    return true;
}

bool ControlEjercicios::SaveGameInBackground(std::function<void(bool)> done)
{
    if (m_sessionEnded) {
        Log::line("ControlEjercicios: the session has been ended; the run is not stored in it");
        return false;
    }
    auto* collector = datos();
    bool const finish = !m_marcadaFinalizada;
    return collector
        && collector->GuardarEnSegundoPlano(juegoActual, finish,
            [self = weak<ControlEjercicios>(), done = std::move(done)](bool stored, bool finished) {
                if (auto* c = self.get(); c && stored) {
                    c->algoGuardado = true;
                    c->m_marcadaFinalizada = c->m_marcadaFinalizada || finished;
                }
                if (done)
                    done(stored);
            });
}

void ControlEjercicios::SaltarEjercicio()
{
    if (m_sessionEnded) {
        terminarSesion();
        return;
    }
    m_ultimoSalto = engine().time();
    juegoActual += 1;
    if (juegoActual < numeroEjercicios())
        ResultadosEntreEjercicios();
    else
        terminarSesion();
}

void ControlEjercicios::SiguienteEjercicio(bool guardar)
{
    if (m_sessionEnded) {
        terminarSesion();
        return;
    }
    if (guardar)
        SaveGame();
    juegoActual += 1;
    if (juegoActual >= numeroEjercicios()) {
        terminarSesion();
        return;
    }
    engine().loadScene("S4inicio_" + std::to_string(getJuegoActual()));
}

void ControlEjercicios::RepetirEjercicio()
{
    if (m_sessionEnded) {
        Log::line("ControlEjercicios: the session has been ended; no exercise is started in it");
        return;
    }
    int id = getJuegoActual();
    if (id < 0)
        return;
    if (auto* collector = datos())
        collector->repetitions = {};
    engine().loadScene("S4inicio_" + std::to_string(id));
}

void ControlEjercicios::IrResultados()
{
    terminarSesion();
}

void ControlEjercicios::terminarSesion()
{
    // The position stays on the last exercise, so that nothing reads past the list.
    juegoActual = std::clamp(juegoActual, 0, std::max(0, numeroEjercicios() - 1));
    if (!m_sessionEnded) {
        marcarFinalizada();
        escribirFicheroSesion();
    }
    m_sessionEnded = true;
    // A run begun and left for the results (the drawing test's pause offers them) is
    // over with the session; the next session's hub must not offer it for acceptance.
    if (auto* collector = datos())
        collector->LastTask.reset();
    engine().loadScene("S9resultados");
}

void ControlEjercicios::marcarFinalizada()
{
    if (!algoGuardado || m_marcadaFinalizada)
        return;
    if (auto* estado = EstadoJuego::estadoJuego; estado && estado->acceso) {
        m_marcadaFinalizada = estado->acceso->setFinalizado(estado->usuarioActual.idSesion);
        // Only the log knew, and the session's runs were on no results screen.
        if (!m_marcadaFinalizada)
            estado->avisar(estado->avisoDatos(7));
    }
}

void ControlEjercicios::dejarSesion()
{
    if (!m_sessionEnded) {
        marcarFinalizada();
        escribirFicheroSesion();
    }
}

void ControlEjercicios::escribirFicheroSesion()
{
    // Whichever way a session with a stored run ends, it gets its file, once: a second
    // way out (the patient list after Home) must not write a second file.
    if (!algoGuardado || m_ficheroEscrito)
        return;
    m_ficheroEscrito = true;
    if (auto* collector = datos())
        collector->GuardarCSV();
}

int ControlEjercicios::getJuegoActual() const
{
    if (juegoActual < 0 || juegoActual >= numeroEjercicios()) {
        Log::line("ControlEjercicios: there is no exercise at position " + std::to_string(juegoActual)
            + " of " + std::to_string(numeroEjercicios()));
        return -1;
    }
    return (*ejercicios)[juegoActual].idEjercicio;
}

std::string ControlEjercicios::getNombreJuegoActual() const
{
    auto* estado = EstadoJuego::estadoJuego;
    int id = getJuegoActual();
    if (!estado || id < 0)
        return {};
    return Platform::Text::part(estado->sNombreEjercicios, ';', id);
}

DatosQueGuardar* ControlEjercicios::datos() const
{
    auto* collector = engine().findComponent<DatosQueGuardar>("Datos");
    if (!collector)
        Log::line("ControlEjercicios: there is no results collector \"Datos\"");
    return collector;
}
