// What the clinician decides on the hub: accepting, declining or skipping a repetition,
// deleting saved ones and leaving for the patient list.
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
#include "reports/sResultadosEntreEjercicios.h"
#include "screens/SessionNavigation.h"

#include <algorithm>

using namespace Platform;

bool sResultadosEntreEjercicios::doneAnyRepetitions(int id)
{
    auto m = LecturaResultados::medias(filasGuardadas(id), id);
    return std::any_of(m.repeticiones.begin(), m.repeticiones.end(), [](int r) { return r > 0; });
}

void sResultadosEntreEjercicios::CheckNextButton(int id)
{
    if (sceneButtons.size() < 3)
        return;
    bool hecho = doneAnyRepetitions(id);
    // Moving on drops the pending repetition, so it waits until the clinician has kept or
    // discarded it, as the other buttons do.
    sceneButtons[2]->setInteractable(hecho && !hayPendiente());
    // Deleting needs something saved; this only ever takes the button away, so a
    // pending repetition keeps it disabled as it keeps the others.
    if (sceneButtons.size() > 4 && filasGuardadas(id).empty())
        sceneButtons[4]->setInteractable(false);
    // The main action is starting until a repetition is saved, then moving on.
    sceneButtons[1]->setStyle(hecho ? Button::Style::Secondary : Button::Style::Primary);
    if (!hecho)
        return;
    if (auto* caption = sceneButtons[1]->caption()) {
        std::string texto = caption->text();
        texto = Text::replaceAll(texto, "Start", "Repeat");
        texto = Text::replaceAll(texto, "Empezar", "Repetir");
        caption->setText(texto);
    }
}

void sResultadosEntreEjercicios::ToggleButtons(bool t)
{
    for (auto* b : sceneButtons)
        b->setInteractable(t);
    if (m_borrable != t) {
        m_borrable = t;
        pintarGuardadas();
    }
}

void sResultadosEntreEjercicios::volverASoloMedias()
{
    // A decided repetition is no longer pending: another visit of the hub, or a skip to
    // the next exercise, must not offer it again.
    if (auto* datos = engine().findComponent<DatosQueGuardar>("Datos"))
        datos->LastTask.reset();
    LastRepParent->setActive(false);
    avisoGuardado->setActive(false);
    if (t_text[2])
        t_text[2]->object().setActive(true);
    ToggleButtons(true);
    SetPanel(false, idEjercicio);
    chart->setActive(true);
}

void sResultadosEntreEjercicios::Accept()
{
    if (m_guardando)
        return;
    if (pendienteSinMedidas()) {
        Log::line("sResultadosEntreEjercicios: the repetition measured nothing; it is not stored");
        return;
    }
    auto* control = ControlEjercicios::controlEjercicios;
    bool enviado = control
        && control->SaveGameInBackground([self = weak<sResultadosEntreEjercicios>()](bool guardado) {
               if (auto* hub = self.get())
                   hub->guardadoTerminado(guardado);
           });
    if (!enviado) {
        guardadoTerminado(false);
        return;
    }
    // The write may hold the file locked, so nothing here reads it until the write is back.
    m_guardando = true;
    mostrarGuardando(true);
}

void sResultadosEntreEjercicios::mostrarGuardando(bool guardando)
{
    for (auto* b : { botonAceptar, botonDescartar, botonVolver }) {
        if (b)
            b->setInteractable(!guardando);
    }
    if (guardando) {
        avisoGuardado->setActive(false);
        if (t_text[2]) {
            t_text[2]->object().setActive(true);
            t_text[2]->setText(pieza(textos(), 45));
        }
    } else if (t_text[2]) {
        t_text[2]->setText(pieza(textos(), 29));
    }
}

void sResultadosEntreEjercicios::guardadoTerminado(bool guardado)
{
    if (m_guardando) {
        m_guardando = false;
        mostrarGuardando(false);
    }
    olvidarFilas();
    if (!guardado) {
        Log::line("sResultadosEntreEjercicios: the repetition could not be saved; it stays on screen to be "
                  "accepted again");
        avisoGuardado->setActive(true);
        if (t_text[2])
            t_text[2]->object().setActive(false);
        SetPanel(false, idEjercicio);
        ToggleButtons(false);
        CheckNextButton(idEjercicio);
        return;
    }
    volverASoloMedias();
}

void sResultadosEntreEjercicios::Decline()
{
    if (m_guardando)
        return;
    volverASoloMedias();
}

void sResultadosEntreEjercicios::Skip()
{
    // Raising the position alone would leave this screen showing one exercise while the
    // sequencer points at the next; the sequencer's skip moves on to that exercise's hub,
    // or ends the session after the last one. A move already scheduled (finish, the way
    // back, repeat) goes first: overtaken, the finish would write no session file.
    auto* nav = engine().findComponent<CambioEscena>("CambioEscena");
    if (nav && nav->esperando())
        return;
    auto* control = ControlEjercicios::controlEjercicios;
    if (!control)
        return;
    // This hub shows the skip button where the last one did: a second tap within the
    // navigation delay is the same press, and would skip an exercise never meant to go.
    auto salto = control->ultimoSalto();
    if (salto && engine().time() - *salto < (nav ? nav->time : 0.3)) {
        Log::line("sResultadosEntreEjercicios: a second skip within the navigation delay is ignored");
        return;
    }
    control->SaltarEjercicio();
}

void sResultadosEntreEjercicios::PreguntarBorrado()
{
    m_borrarUna.reset();
    if (preguntaBorrado)
        preguntaBorrado->setText(pieza(textos(), 40));
    confirmarBorrado->setActive(true);
}

void sResultadosEntreEjercicios::PreguntarBorrarRepeticion(int i)
{
    auto const& filas = filasGuardadas(idEjercicio);
    if (i < 0 || i >= static_cast<int>(filas.size()) || !m_borrable)
        return;
    auto const& fila = filas[static_cast<size_t>(i)];
    m_borrarUna = fila.rowid;
    auto* estado = EstadoJuego::estadoJuego;
    std::string pregunta = estado ? estado->sBorrarRepeticion : std::string();
    pregunta = Text::replaceAll(pregunta, "{0}", std::to_string(i + 1));
    pregunta = Text::replaceAll(pregunta, "{1}", SavedRunsList::resumen(fila, idEjercicio, textos()));
    if (preguntaBorrado)
        preguntaBorrado->setText(pregunta);
    confirmarBorrado->setActive(true);
}

void sResultadosEntreEjercicios::CancelarBorrado()
{
    m_borrarUna.reset();
    confirmarBorrado->setActive(false);
}

void sResultadosEntreEjercicios::PreguntarSalida()
{
    if (m_guardando)
        return;
    if (hayPendiente() && confirmarSalida)
        confirmarSalida->setActive(true);
    else
        ConfirmarSalida();
}

void sResultadosEntreEjercicios::CancelarSalida()
{
    if (confirmarSalida)
        confirmarSalida->setActive(false);
}

void sResultadosEntreEjercicios::ConfirmarSalida()
{
    if (m_guardando)
        return;
    if (auto* nav = engine().findComponent<CambioEscena>("CambioEscena"))
        nav->VolverAPacientes();
    else
        Log::line("sResultadosEntreEjercicios: there is no navigation in this scene; the screen stays");
}

void sResultadosEntreEjercicios::DeleteData()
{
    confirmarBorrado->setActive(false);
    auto* estado = EstadoJuego::estadoJuego;
    auto una = std::exchange(m_borrarUna, std::nullopt);
    if (estado && estado->acceso && una) {
        if (!estado->acceso->deleteEjercicio(estado->usuarioActual.idSesion, *una))
            Log::line("sResultadosEntreEjercicios: the saved repetition could not be deleted");
    } else if (estado && estado->acceso && idEjercicio >= 0) {
        if (!estado->acceso->deleteEjercicios(estado->usuarioActual.idSesion, idEjercicio))
            Log::line("sResultadosEntreEjercicios: the saved repetitions could not be deleted");
    }
    olvidarFilas();
    volverASoloMedias();
}
