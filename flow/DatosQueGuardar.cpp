#include "flow/DatosQueGuardar.h"

#include "core/EstadoJuego.h"
#include "flow/CsvSesion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <cmath>
#include <filesystem>
#include <memory>

using Platform::Log;

namespace {

// The collector that answers to "Datos"; a second one removes itself.
DatosQueGuardar* instancia = nullptr;

std::string texto(int n)
{
    return std::to_string(n);
}

} // namespace

DatosQueGuardar::DatosQueGuardar()
{
    bind("GuardarCSV", [this] { GuardarCSV(); });
}

DatosQueGuardar::~DatosQueGuardar()
{
    if (instancia == this)
        instancia = nullptr;
}

void DatosQueGuardar::awake()
{
    if (instancia && instancia != this) {
        Log::line(
            "DatosQueGuardar: a results collector \"Datos\" exists already; the new one removes itself");
        engine().destroy(object());
        return;
    }
    instancia = this;
    engine().dontDestroyOnLoad(object());
    engine().onSceneLoaded(weak(), [this](int indice, std::string const& nombre) {
        if (!conservaAlCargar(indice, nombre))
            reiniciar();
    });
}

bool DatosQueGuardar::conservaAlCargar(int indiceEscena, std::string const& nombreEscena)
{
    // The hub shows the run until it is decided on, and the graphomotor test collects
    // its four figures over several loads.
    return nombreEscena == "S5ResultadosEntreEjercicios" || nombreEscena == "GrafoTest" || indiceEscena == 17
        || indiceEscena == 18;
}

void DatosQueGuardar::update(float)
{
    m_touches.frame(engine());
}

void DatosQueGuardar::reiniciar()
{
    static_cast<Mediciones&>(*this) = Mediciones {};
    m_touches.clear();
}

Ejercicio* DatosQueGuardar::aGuardar(int juegoActual)
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso) {
        Log::line("DatosQueGuardar: there is no open database; the run is not stored");
        return nullptr;
    }
    auto& lista = estado->usuarioActual.listaJuegos;
    if (juegoActual < 0 || juegoActual >= static_cast<int>(lista.size())) {
        Log::line("DatosQueGuardar: the session has no exercise at position " + texto(juegoActual)
            + "; the run is not stored");
        return nullptr;
    }
    Ejercicio& ejer = lista[juegoActual];
    std::string cadena = CadenaResultados::construir(*this, ejer.idEjercicio);
    if (cadena.empty()) {
        // Only an unknown exercise id gives no text. No results screen could read such a
        // row back, so it is not stored.
        Log::line(
            "DatosQueGuardar: exercise id " + texto(ejer.idEjercicio) + " is unknown; the run is not stored");
        return nullptr;
    }
    ejer.setResultados(cadena);
    return &ejer;
}

namespace {

void logNotStored(Ejercicio const& ejer)
{
    Log::line("DatosQueGuardar: the run of exercise " + texto(ejer.idEjercicio)
        + " could not be stored in session " + texto(ejer.idSesion) + "; it stays pending");
}

} // namespace

bool DatosQueGuardar::Guardar(int juegoActual)
{
    auto* ejer = aGuardar(juegoActual);
    if (!ejer)
        return false;
    // A run measured by a scene carries its touches; one that none measured (a pending run
    // rebuilt from the stored values) has no log to keep.
    TouchLog const* log = m_touches.started() ? &m_touches.log() : nullptr;
    if (!EstadoJuego::estadoJuego->acceso->createEjercicio(*ejer, 0, log)) {
        logNotStored(*ejer);
        return false;
    }
    m_touches.clear();
    return true;
}

bool DatosQueGuardar::GuardarEnSegundoPlano(
    int juegoActual, bool finishSession, std::function<void(bool, bool)> done)
{
    auto* ejer = aGuardar(juegoActual);
    if (!ejer)
        return false;
    std::shared_ptr<TouchLog> log;
    if (m_touches.started())
        log = std::make_shared<TouchLog>(m_touches.takeLog());
    auto onStored = [self = weak<DatosQueGuardar>(), log, ejer = *ejer, done = std::move(done)](
                        long long run, bool finished) {
        auto* datos = self.get();
        if (run <= 0) {
            logNotStored(ejer);
            // The worker has let go of the log by now.
            if (datos && log)
                datos->m_touches.restoreLog(std::move(*log));
        } else if (datos) {
            datos->m_touches.clear();
        }
        if (done)
            done(run > 0, finished);
    };
    if (!EstadoJuego::estadoJuego->acceso->createEjercicioInBackground(
            *ejer, 0, log, finishSession, std::move(onStored))) {
        logNotStored(*ejer);
        if (log)
            m_touches.restoreLog(std::move(*log));
        return false;
    }
    return true;
}

std::optional<Ejercicio> DatosQueGuardar::GetLastTask(int idEjercicio)
{
    if (!LastTask)
        return std::nullopt;
    LastTask->idEjercicio = idEjercicio;
    LastTask->setResultados(CadenaResultados::construir(*this, idEjercicio));
    return LastTask;
}

bool DatosQueGuardar::GuardarCSV()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso || !isAttached()) {
        Log::line("DatosQueGuardar: there is no current patient; no session file is written");
        return false;
    }
    auto r
        = CsvSesion::escribirSesion(*estado->acceso, estado->usuarioActual, engine().services().dataFolder());
    if (r.estado == CsvSesion::Estado::NadaGuardado) {
        Log::line("DatosQueGuardar: session " + std::to_string(estado->usuarioActual.idSesion)
            + " holds no stored run; it has no session file");
        return false;
    }
    // The session then has no file to share until one is written: the clinician must know.
    if (r.estado == CsvSesion::Estado::Fallo) {
        estado->avisar(estado->avisoDatos(8));
        return false;
    }
    return true;
}

float DatosQueGuardar::Truncate1(float f)
{
    float const scaled = f * 10.0f;
    return std::nearbyint(scaled) / 10.0f;
}

float DatosQueGuardar::Truncate2(float f)
{
    float const scaled = f * 100.0f;
    return std::nearbyint(scaled) / 100.0f;
}
