#pragma once

#include "core/Ejercicio.h"
#include "platform/engine/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DatosQueGuardar;

// The exercise sequencer on the object "ControlEjercicios": the position of the current
// exercise in the session's list, and the moves between the hub, the instruction scenes
// and the session results. One instance survives scene loads; a second removes itself.
class ControlEjercicios : public Platform::Component {
public:
    static ControlEjercicios* controlEjercicios;

    ControlEjercicios();
    ~ControlEjercicios() override;

    void awake() override;

    // Starts at the first exercise of the current patient's list.
    void ActualizarEjercicios();
    void ResultadosEntreEjercicios();
    // Stores the collector's run as the current exercise; false when nothing was stored.
    bool SaveGame();
    // SaveGame with the write on the worker thread: done(stored) comes at the start of a
    // later frame, and the session is marked finished in the same write when it was not yet.
    // False, logged, when nothing was sent; done is then never called.
    bool SaveGameInBackground(std::function<void(bool)> done);
    void SaltarEjercicio();
    void SiguienteEjercicio(bool guardar);
    void RepetirEjercicio();
    void IrResultados();
    // The id of the current exercise, or -1 (logged) when the position holds none.
    int getJuegoActual() const;
    std::string getNombreJuegoActual() const;
    int numeroEjercicios() const;
    // Whether the clinician has ended the session (the results button, or moving on past
    // the last exercise): from then on no run is started or stored in it and the session
    // CSV file is not written again. A new session (ActualizarEjercicios) is open again.
    bool sessionEnded() const { return m_sessionEnded; }
    // The clinician leaves the session for the patient list or the start screen, where
    // this sequencer goes: a session whose first run could not mark it finished is tried
    // once more, with the notice when it fails again, as on leaving for the results.
    void dejarSesion();
    // The engine's time of the last skip, so that the next hub can tell a double tap.
    std::optional<double> ultimoSalto() const { return m_ultimoSalto; }

    // A position in ejercicios, not an exercise id.
    int juegoActual { 0 };
    // The current patient's own list (listaJuegos), never a copy.
    std::vector<Ejercicio>* ejercicios { nullptr };
    // Whether a run of the current session has been saved.
    bool algoGuardado { false };

private:
    void terminarSesion();
    // Marks the session finished once something is stored in it; the notice when the
    // database refuses.
    void marcarFinalizada();
    // The session's CSV file, when a run was stored in it.
    void escribirFicheroSesion();
    DatosQueGuardar* datos() const;

    bool m_sessionEnded { false };
    // The session row says finished: set at the first stored run.
    bool m_marcadaFinalizada { false };
    bool m_ficheroEscrito { false };
    std::optional<double> m_ultimoSalto;
};
