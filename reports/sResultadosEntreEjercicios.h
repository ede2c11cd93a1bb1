#pragma once

#include "core/Ejercicio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Chart;
class Label;
class Object;
class ScrollList;
} // namespace Platform

// The hub of the current exercise, "S5ResultadosEntreEjercicios": the means of the
// saved repetitions with a chart of the latest ones, and, right after a repetition, that
// repetition to accept or discard. From here the clinician repeats the exercise, moves
// on, skips it, deletes its saved repetitions or finishes the session.
//
// Names for scripts: the rows of the means table are "fila[i]" with the labels
// "media[i][k]" (k the column), those of the pending table "filaRep[i]" with
// "ultima[i][k]"; the buttons are "sceneButtons[0]" (finish), "[1]" (start or repeat),
// "[2]" (move on), "[3]" (skip) and "[4]" (delete), plus "Accept", "Decline" and, in the
// confirmation, "DeleteData" and "CancelarBorrado". The saved repetitions are listed one by
// one in "listaGuardadas" (see SavedRunsList), each with its own delete. The pending
// table's question, "t_text[2]", says "Saving…" while an accepted repetition is written.
// The scene itself is built by EscenaResultadosEntreEjercicios.
class sResultadosEntreEjercicios : public Platform::Component {
public:
    sResultadosEntreEjercicios();
    void start() override;
    // Once the clinician has ended the session, start, move on and skip stay disabled.
    // Escape, or Backspace, closes an open question, and otherwise leaves for the
    // patient list as the title bar's button does.
    void update(float dt) override;

    void SetPanel(bool lastRepetition, int idEjercicio);
    std::vector<Platform::Object*> CreatePanel(int idExercise, bool last);
    void SetPanelProperties(std::vector<Platform::Object*> const& panel, int index, int panelCount,
        std::vector<std::string> const& textos);
    void SetHeaderProperties(int columnCount, Platform::Vec2 anchored1, Platform::Vec2 anchored2);
    static std::string GetFixedMeanString(std::string const& str);
    void ActualizarResultados(std::vector<Platform::Object*> const& panels, int idEjercicio);
    void UpdateLastRep(std::vector<Platform::Object*> const& panels, int idEjercicio);
    bool doneAnyRepetitions(int idEjercicio);
    void CheckNextButton(int idEjercicio);
    void SetGrapgic(std::vector<Ejercicio> const& listaEjercicios);
    void ToggleButtons(bool t);

    // Sends the pending repetition to be written on the worker thread: until it is back
    // the hub says it is saving and no way off it, nor Accept or Discard, can be taken.
    void Accept();
    // Whether an accepted repetition is being written.
    bool guardando() const { return m_guardando; }
    void Decline();
    void Skip();
    void DeleteData();
    // The confirmation that deleting asks for: of every saved repetition, or of the one in
    // row i of the saved list.
    void PreguntarBorrado();
    void PreguntarBorrarRepeticion(int i);
    void CancelarBorrado();
    // The way back to the patient list: at once, or after asking when a measured
    // repetition is still pending, so that nothing measured is dropped without a word.
    void PreguntarSalida();
    void CancelarSalida();
    void ConfirmarSalida();

    // The column label k of a table row, or nullptr.
    static Platform::Label* columna(Platform::Object& fila, int k);

    std::vector<Platform::Button*> sceneButtons;
    Platform::Label* title { nullptr };
    std::vector<Platform::Label*> t_text;
    Platform::Chart* chartData { nullptr };
    Platform::Object* chart { nullptr };
    Platform::Object* LastRepParent { nullptr };
    Platform::Object* VariablesPanel { nullptr };
    Platform::Object* VariablesPanelRep { nullptr };
    std::array<Platform::Label*, 4> headerText {};
    std::array<Platform::Label*, 3> headerRepText {};
    Platform::Object* ParentPanel { nullptr };
    Platform::Object* HeaderPanel { nullptr };
    Platform::Object* HeaderRepPanel { nullptr };
    std::vector<Platform::Object*> panels;
    // The row template: makes one row named `name` under `parent`, its labels named
    // prefix + "[k]".
    std::function<Platform::Object&(
        Platform::Object& parent, std::string const& name, std::string const& prefix)>
        rowTemplate;
    std::array<int, 6> numberResults { 1, 5, 4, 1, 4, 1 };
    int idEjercicio { -1 };
    std::vector<std::string> dataSeriesStrings;

    // Shown when an accepted repetition could not be stored.
    Platform::Object* avisoGuardado { nullptr };
    // The pending table's Accept, refused for a repetition that measured nothing.
    Platform::Button* botonAceptar { nullptr };
    Platform::Button* botonDescartar { nullptr };
    // The title bar's way back to the patient list.
    Platform::Button* botonVolver { nullptr };
    Platform::Object* confirmarBorrado { nullptr };
    Platform::Object* confirmarSalida { nullptr };
    // The title bar's patient and arm.
    Platform::Label* tPaciente { nullptr };
    // Shown over the chart while no repetition is saved.
    Platform::Object* graficoVacio { nullptr };
    // The pending repetition's warning mark and reason, "calidadTextoNueva[0]", when it
    // has one.
    Platform::Object* avisoNueva { nullptr };
    // The saved repetitions one by one, under the means, and the deleting question.
    Platform::ScrollList* listaGuardadas { nullptr };
    Platform::Label* preguntaBorrado { nullptr };

    // Canvas units per unit of the table layout, in which a row is 30 high.
    static constexpr float unidadTabla = 2.0f;
    // The caption bar's height in table units: three lines of the smallest text, or two
    // for the exercises whose captions take no more (tapping and finger movements, which
    // leave the room to the five fingers' rows).
    static constexpr float alturaCabecera = 60;
    static float alturaCabeceraDe(int idEjercicio) { return idEjercicio == 0 || idEjercicio == 1 ? 40 : 60; }
    float alturaBarra { alturaCabecera };

private:
    std::vector<std::string> textos() const;
    // Text k of a list of texts, or "" when there is none.
    static std::string pieza(std::vector<std::string> const& t, int k);
    // The saved rows of the exercise, read once and again only after this screen has
    // changed them, so that the start and each rebuild read the database once.
    std::vector<Ejercicio> const& filasGuardadas(int id);
    void olvidarFilas() { m_filasLeidas = false; }
    void volverASoloMedias();
    bool hayPendiente() const;
    // Lists the saved repetitions, under the means rows of the exercise.
    void pintarGuardadas();
    // A pending repetition in which no variable was measured (every count 0).
    bool pendienteSinMedidas();
    // The write of an accepted repetition is back: the means and the saved list show it,
    // or the notice says it could not be saved and it waits to be accepted again.
    void guardadoTerminado(bool guardado);
    void mostrarGuardando(bool guardando);

    std::vector<Ejercicio> m_filas;
    int m_idFilas { -1 };
    bool m_filasLeidas { false };
    // The rowid of the one repetition that the open question would delete; none when it
    // asks about them all.
    std::optional<long long> m_borrarUna;
    bool m_borrable { true };
    bool m_guardando { false };
};
