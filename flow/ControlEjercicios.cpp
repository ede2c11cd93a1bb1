#include "flow/ControlEjercicios.h"

#include "core/EstadoJuego.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Text.h"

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
    auto* collector = datos();
    if (!collector || !collector->Guardar(juegoActual))
        return false;
    algoGuardado = true;
    return true;
}

void ControlEjercicios::SaltarEjercicio()
{
    juegoActual += 1;
    if (juegoActual < numeroEjercicios())
        ResultadosEntreEjercicios();
    else
        terminarSesion();
}

void ControlEjercicios::SiguienteEjercicio(bool guardar)
{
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
    int id = getJuegoActual();
    if (id < 0)
        return;
    if (auto* collector = datos())
        collector->repetitions = {};
    engine().loadScene("S4inicio_" + std::to_string(id));
}

void ControlEjercicios::IrResultados()
{
    if (algoGuardado) {
        if (auto* collector = datos())
            collector->GuardarCSV();
    }
    terminarSesion();
}

void ControlEjercicios::terminarSesion()
{
    if (algoGuardado) {
        if (auto* estado = EstadoJuego::estadoJuego; estado && estado->acceso)
            estado->acceso->setFinalizado(estado->usuarioActual.idSesion);
    }
    engine().loadScene("S9resultados");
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
