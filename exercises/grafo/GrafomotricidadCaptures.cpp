// A figure finished: its drawing captured to a file, written on the worker thread, and the
// trace evaluated.
#include "core/EstadoJuego.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "exercises/grafo/Grid.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "flow/Music.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Platform;

std::string Grafomotricidad::nombreCaptura(
    std::string const& nombre, int idSesion, int escena, Clock::LocalDateTime const& hora)
{
    MV_ASSERT(escena >= 0 && escena < figuras, "Grafomotricidad::nombreCaptura: pass a figure from 0 to 3");
    // The name is part of a path and of the ';'-separated results string: every
    // character either would misread becomes "_", and a long name is shortened so that
    // the whole file name fits, with room for the suffix of the temporary file the
    // capture is first written to.
    std::string resto = "_" + std::to_string(idSesion) + "_" + nombresEscenas[escena] + "_"
        + std::to_string(hora.hour) + "-" + std::to_string(hora.minute) + "-" + std::to_string(hora.second);
    std::size_t const temporarySuffix = 16;
    return FileNames::fitName(
               FileNames::safePart(nombre), FileNames::maxFileNameBytes - temporarySuffix - resto.size())
        + resto;
}

void Grafomotricidad::terminarFigura()
{
    setClinicianTurn(true);
    if (PanelResultados)
        PanelResultados->setActive(true);
    mostrarCargando();
    boolLoading = true;

    Evaluar(TraceEvaluation::divisions);
    if (auto* music = engine().findComponent<Music>("Music"))
        music->Reproducir();

    auto* estado = EstadoJuego::estadoJuego;
    std::string nombre = estado ? estado->usuarioActual.nombre : std::string {};
    int idSesion = estado ? estado->usuarioActual.idSesion : -1;
    std::string path
        = engine().services().dataFolder() + "/" + nombreCaptura(nombre, idSesion, escena, Clock::now());
    if (auto* datos = collector()) {
        datos->errorGrafo[escena] = DatosQueGuardar::Truncate1(sumaError);
        datos->pathGrafo[escena] = path;
        datos->repetitions[escena] += 1;
    }
    capturar(path);
    invoke("CambioEscena", 2);
}

void Grafomotricidad::capturar(std::string path)
{
    m_capturaPendiente = true;
    // The screen as drawn at the end of this frame, with the results panel shown; it is
    // encoded and written on the worker thread while the scene shows its loading sign.
    startRoutine([](Grafomotricidad* self, std::string path, int figura) -> Routine {
        co_await EndOfFrame {};
        self->engine().saveScreenshotInBackground(
            self->weak(), path, [self, figura](bool written) { self->capturaEscrita(figura, written); });
    }(this, std::move(path), escena));
}

void Grafomotricidad::capturaEscrita(int figura, bool written)
{
    m_capturaPendiente = false;
    bool cambioPendiente = std::exchange(m_cambioPendiente, false);
    if (!written) {
        Log::line("Grafomotricidad: the drawing of figure " + std::to_string(figura)
            + " could not be saved; its values are kept without a picture");
        if (avisoCaptura)
            avisoCaptura->object().setActive(true);
        if (auto* datos = collector())
            datos->pathGrafo[figura] = "";
        // The notice is given its time on the screen before the scene is left.
        if (cambioPendiente)
            invoke("CambioEscena", 2);
        return;
    }
    if (cambioPendiente)
        CambioEscena();
}

void Grafomotricidad::Evaluar(int divisiones)
{
    if (valores.empty())
        return;
    float density = GetDPI();
    if (density <= 0 || matrizX.empty())
        return;
    auto r = TraceEvaluation::evaluate(
        valores, matrizX, matrizY, offSetX, offSetY, density, matrizNoRetorno, divisiones);
    sumaError = r.sumaError;
    errorEnPixeles = r.errorEnPixeles;
    errorEnCM = r.errorEnCM;
    if (vuelta)
        vuelta->setText(Numbers::formatInt(r.cells));
    if (error)
        error->setText(valueLabel(sDesviacion, sumaError, 1, " cm"));
}
