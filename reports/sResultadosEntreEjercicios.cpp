/*
 * Opens the hub on the sequencer's current exercise and then watches it frame by frame. The
 * constructor binds handler names to methods; start() fixes idEjercicio, builds the means table
 * and, if DatosQueGuardar still holds a repetition, switches to the view that asks about it. The
 * exercise index has to be set before the first SetPanel, since the chart and the saved list read
 * it from the member. update() disables buttons once the session has ended and sends the back key
 * to the same cancel and leave handlers that are bound here.
 */
#include "reports/sResultadosEntreEjercicios.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Theme.h"
#include "reports/LecturaResultados.h"
#include "reports/QualityMarks.h"
#include "reports/ResultsBlock.h"
#include "reports/ResultsTable.h"
#include "reports/SavedRunsList.h"
#include "screens/SessionNavigation.h"

#include <algorithm>

using namespace Platform;

std::string sResultadosEntreEjercicios::pieza(std::vector<std::string> const& t, int k)
{
    return k >= 0 && k < static_cast<int>(t.size()) ? t[k] : std::string();
}

sResultadosEntreEjercicios::sResultadosEntreEjercicios()
{
    bind("Accept", [this] { Accept(); });
    bind("Decline", [this] { Decline(); });
    bind("Skip", [this] { Skip(); });
    bind("DeleteData", [this] { DeleteData(); });
    bind("PreguntarBorrado", [this] { PreguntarBorrado(); });
    bind("CancelarBorrado", [this] { CancelarBorrado(); });
    bind("PreguntarSalida", [this] { PreguntarSalida(); });
    bind("CancelarSalida", [this] { CancelarSalida(); });
    bind("ConfirmarSalida", [this] { ConfirmarSalida(); });
}

std::vector<std::string> sResultadosEntreEjercicios::textos() const
{
    auto* estado = EstadoJuego::estadoJuego;
    return estado ? Text::split(estado->sResultadosEntreEjercicios, ';') : std::vector<std::string> {};
}

// Looks at LastTask whatever its exercise, while pendienteSinMedidas and UpdateLastRep pass an
// exercise id to GetLastTask.
bool sResultadosEntreEjercicios::hayPendiente() const
{
    auto* datos = engine().findComponent<DatosQueGuardar>("Datos");
    return datos && datos->LastTask.has_value();
}

bool sResultadosEntreEjercicios::pendienteSinMedidas()
{
    auto* datos = engine().findComponent<DatosQueGuardar>("Datos");
    auto pendiente = datos ? datos->GetLastTask(idEjercicio) : std::nullopt;
    // False also covers having nothing pending, so a false result alone does not mean that
    // something was measured.
    if (!pendiente)
        return false;
    for (int i = 0; i < LecturaResultados::variables(idEjercicio); ++i) {
        if (LecturaResultados::repeticiones(*pendiente, idEjercicio, i) > 0)
            return false;
    }
    return true;
}

void sResultadosEntreEjercicios::start()
{
    // A database that was busy when the program started is tried again here too.
    if (auto* estado = EstadoJuego::estadoJuego)
        estado->ensureDatabase();
    auto* control = ControlEjercicios::controlEjercicios;
    idEjercicio = control ? control->getJuegoActual() : -1;
    if (idEjercicio < 0)
        Log::line("sResultadosEntreEjercicios: there is no current exercise; no results are shown");
    if (ParentPanel)
        ParentPanel->setActive(true);
    if (tPaciente)
        tPaciente->setText(SessionNavigation::pacienteYBrazo());
    // The means are built even when a repetition is pending; the later SetPanel(true) then points
    // panels at the pending rows instead.
    SetPanel(false, idEjercicio);
    if (hayPendiente()) {
        ToggleButtons(false);
        LastRepParent->setActive(true);
        chart->setActive(false);
        SetPanel(true, idEjercicio);
        if (avisoNueva)
            QualityMarks::showPending(*avisoNueva, idEjercicio);
        // Nothing to keep: the question gives way to saying so, and Repeat is offered.
        if (pendienteSinMedidas()) {
            if (botonAceptar)
                botonAceptar->setInteractable(false);
            // Has to follow SetPanel, which rewrites every t_text label and would put the usual
            // question back.
            if (auto* estado = EstadoJuego::estadoJuego; estado && t_text.size() > 2 && t_text[2])
                t_text[2]->setText(estado->avisoDatos(12));
            // UpdateLastRep, run inside SetPanel(true), has just disabled all the scene buttons,
            // so this one is enabled again afterwards.
            if (sceneButtons.size() > 1)
                sceneButtons[1]->setInteractable(true);
        }
    } else {
        ToggleButtons(true);
    }
    // ToggleButtons(true) enables everything; this then takes away moving on or deleting where
    // nothing saved allows it.
    CheckNextButton(idEjercicio);
}

void sResultadosEntreEjercicios::update(float)
{
    auto* control = ControlEjercicios::controlEjercicios;
    if (control && control->sessionEnded()) {
        // Repeated each frame because ToggleButtons(true) can enable these again at any time.
        // Finish (0) and delete (4) are left alone.
        for (size_t i = 1; i <= 3 && i < sceneButtons.size(); ++i)
            sceneButtons[i]->setInteractable(false);
    }
    // The way back waits for the write of an accepted repetition, as the buttons do.
    if (!engine().backKeyWentDown() || m_guardando)
        return;
    if (confirmarBorrado && confirmarBorrado->activeSelf())
        CancelarBorrado();
    else if (confirmarSalida && confirmarSalida->activeSelf())
        CancelarSalida();
    else
        PreguntarSalida();
}
