#pragma once

#include "core/Ejercicio.h"
#include "flow/CadenaResultados.h"
#include "flow/Mediciones.h"
#include "flow/TouchRecorder.h"
#include "platform/engine/Component.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The results collector on the object "Datos": the exercise scenes write their
// measurements straight into its fields, and accepting a run stores them as one
// results string. It survives scene loads and is emptied by every load except the
// hub, the graphomotor scenes and the scenes at positions 17 and 18 of the scene list.
class DatosQueGuardar : public Platform::Component, public Mediciones {
public:
    DatosQueGuardar();
    ~DatosQueGuardar() override;

    void awake() override;
    void update(float dt) override;

    // Stores the run of the exercise at that position of the current session as a new
    // row. False, with a log line, when nothing was stored: no such position, or the
    // database refused the row.
    bool Guardar(int juegoActual);
    // Guardar on the worker thread, so that the frame does not wait for the disk: done(stored)
    // comes at the start of a later frame. The touch log goes with the write and comes back
    // as it was when the write fails, so that the run can be accepted again; with
    // finishSession the session is marked finished in the same write. False, logged, when
    // nothing was sent; done is then never called. done gets whether the run was stored, and
    // whether the session was marked.
    bool GuardarEnSegundoPlano(
        int juegoActual, bool finishSession, std::function<void(bool stored, bool sessionFinished)> done);
    // The pending run rebuilt from the current measurements as exercise idEjercicio, or
    // nothing when no run is pending. Nothing is stored.
    std::optional<Ejercicio> GetLastTask(int idEjercicio);
    // Writes the session's CSV file from the runs stored in it and records its path in
    // the session row. False, with a log line, when no file was written; a notice tells
    // the clinician when the session had runs to write.
    bool GuardarCSV();

    // Round to one or two decimals in single precision, halves to the even neighbour.
    static float Truncate1(float f);
    static float Truncate2(float f);

    static std::string listToString(std::vector<float> const& list)
    {
        return CadenaResultados::listToString(list);
    }
    static std::string arrayIntToString(std::span<int const> a)
    {
        return CadenaResultados::arrayIntToString(a);
    }
    static std::string arrayFloatToString(std::span<float const> a)
    {
        return CadenaResultados::arrayFloatToString(a);
    }
    static std::string arrayStringToString(std::span<std::string const> a)
    {
        return CadenaResultados::arrayStringToString(a);
    }

    // Every measurement back to its reset value; the pending record is kept.
    void reiniciar();
    // Whether loading the scene keeps the measurements.
    static bool conservaAlCargar(int indiceEscena, std::string const& nombreEscena);

    // The raw touches and quality figures of the run being measured, stored with it.
    TouchRecorder& touchRecorder() { return m_touches; }

    // The pending record: present while a run has been started and not decided on.
    std::optional<Ejercicio> LastTask;

private:
    // The exercise at that position of the session, its results string set from the
    // measurements; nullptr (logged) when there is none to store.
    Ejercicio* aGuardar(int juegoActual);

    TouchRecorder m_touches;
};
