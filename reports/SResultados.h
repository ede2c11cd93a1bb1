#pragma once

#include "core/Ejercicio.h"
#include "core/Sesion.h"
#include "platform/engine/Component.h"
#include "reports/ResultsCsv.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Dropdown;
class Image;
class InputField;
class Label;
class Object;
} // namespace Platform

// The session results screen, "S9resultados": the patient page, a selector of the
// patient's finished sessions, and the means of every exercise of the shown session on
// three more tab pages; it keeps the clinician's observations on the session and exports
// the results CSV, the workbook and the touches, each written on the worker thread. The scene is built by
// ResultsScene; the blocks are filled by ResultsBlock and the CSV lines by ResultsCsv.
//
// Names for scripts: "titles[i]" the tab buttons, "panelsGO[i]" the pages, "texts[i]"
// the dictionary labels (the patient values are "valor[11]" to "valor[15]"),
// "dSesiones", "ifObservaciones", "observations", "Headers[id][k]" the block captions,
// "fila[id][i]" a block row with the labels "valor[id][i][k]", "rutaGuardada" the saved
// path, "avisoExportacion" the failed-export notice (its text in "texts[20]"), the arm in "valor[22]", the
// buttons "bAtras", "bInicio", "bExportar", "bExportWorkbook", "bExportTouches" and "bProgress", and on tab
// pages 1 to 3 the warnings of flagged runs, "calidad[p][k]" with their texts "calidadTexto[p][k]".
class SResultados : public Platform::Component {
public:
    SResultados();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void ActualizarDropDown();
    void dropDownSelect(int i);
    void inputFieldObservacionest(std::string const& text);
    void checkExerciseFinished();
    void ChangePanel(int index);
    void SetPanel(int idEjercicio);
    std::vector<Platform::Object*> CreatePanel(int idExercise);
    void SetPanelProperties(std::vector<Platform::Object*> const& panel, int index, int panelCount,
        std::vector<std::string> const& textos);
    void ActualizarResultados(std::vector<Platform::Object*> const& panels, int idEjercicio);
    void printCsvDudodation();
    // The same results as a typed workbook, beside the CSV in "Reports_Excel", with the
    // runs' data quality and their raw touches.
    void printWorkbook();
    // The session's raw touch logs as one CSV file in "Reports_Excel" (TouchCsv).
    void printTouches();

    // Back to the patient list, and to the start screen.
    void bAtras();
    void bInicio();
    // To the patient's progress across sessions.
    void bProgress();

    // The saved rows of the shown session, read once when the screen starts: all of them
    // in stored order, and those of each exercise id.
    std::vector<Ejercicio> const& filasSesion() const { return m_filas; }
    std::vector<Ejercicio> const& filasDe(int idEjercicio) const;

    std::vector<Platform::Label*> texts;
    Platform::Label* observations { nullptr };
    Platform::InputField* ifObservaciones { nullptr };
    Platform::Dropdown* dSesiones { nullptr };
    std::vector<Sesion> listaSesiones;
    std::vector<Sesion> listaSesionesBuena;
    Sesion sesionActual { -1, "" };
    std::array<Platform::Object*, 6> HeaderPanel {};
    std::array<std::array<Platform::Label*, 4>, 6> Headers {};
    std::array<Platform::Object*, 6> VariablesPanel {};
    std::vector<Platform::Object*> panels;
    // The row template: makes one row named `name` under `parent`, its labels named
    // prefix + "[k]".
    std::function<Platform::Object&(
        Platform::Object& parent, std::string const& name, std::string const& prefix)>
        rowTemplate;
    std::array<int, 6> numberResults { 1, 5, 4, 1, 4, 1 };
    std::array<Platform::Button*, 4> titles {};
    std::array<Platform::Object*, 4> panelsGO {};
    Platform::Image* panelImage { nullptr };
    std::array<std::string, 4> panelsSprites;
    // Marks the tab shown under its button.
    Platform::Object* marcaPestana { nullptr };
    std::array<bool, 6> exerciseDone {};
    Platform::Object* pdfButton { nullptr };
    // Entry 9 holds the label that says where a file was saved.
    std::array<Platform::Object*, 10> resultsParent {};
    // Shown when an export could not be written, with the words of why.
    Platform::Object* avisoExportacion { nullptr };
    Platform::Label* avisoExportacionTexto { nullptr };
    // Under the blocks of tab pages 1 to 3: the warnings of the flagged runs shown there.
    std::array<Platform::Object*, 4> avisosCalidad {};
    // The corners of the area a tab capture takes: lower left, upper right.
    std::array<Platform::Object*, 2> screenshotLimits {};

    ResultsCsv csv;
    std::optional<int> edad;
    // The shown session's arm as stored ("D", "I"), and as the screen and files say it.
    std::string brazoSesion;
    std::string textoBrazo(std::string const& brazo) const;

    // Canvas units per unit of the block layout, in which a row is 30 high.
    static constexpr float unidad = 2.2f;
    // A block's caption row, in those units: three lines of the smallest text.
    static constexpr float alturaCabecera = 50;

private:
    std::vector<std::string> textosPantalla() const;
    std::vector<std::string> textosTablas() const;
    void leerFilas();
    void leerObservaciones();
    void asegurarFicheroSesion();
    Platform::Label* etiquetaRuta() const;
    std::vector<std::string> textosCalidad() const;
    // The saved path after an export, or the notice with `aviso` after one that failed.
    void informarExportacion(std::optional<std::string> const& ruta, std::string const& aviso);
    // The bar's three file exports, by their place in m_exportando.
    enum class Exportacion {
        Csv,
        Workbook,
        Touches,
    };
    // What an export's work hands back: the path written, or the notice of why not.
    struct ResultadoExportacion {
        std::optional<std::string> ruta;
        std::string aviso;
        // Damage the worker's read of the database met, handed to it on this thread.
        std::string dano;
    };
    // Runs `trabajo` on the worker thread (it must hold only copies) while the export's
    // button says it is saving and takes no press; then says how it went.
    void exportar(Exportacion cual, std::function<ResultadoExportacion()> trabajo);
    // Whether the export is still being written: a press of it meanwhile is ignored, with
    // a log line.
    bool exportando(Exportacion cual) const;
    void mostrarExportando(Exportacion cual, bool enCurso);
    void mostrarAvisosCalidad();
    // The last page: the warnings under the drawings `alto` high, and the drawings above.
    void repartirPaginaDibujos(float alto);
    // That page's margins, in canvas units: above the drawings, under the warnings; the
    // warnings' least height (one line), and the drawings' least (their steps and two
    // rows of pictures half as high as with one line of warnings).
    static constexpr float visorArriba = 34;
    static constexpr float avisosAbajo = 2;
    static constexpr float avisosMinimo = 32;
    static constexpr float visorMinimo = 100 + 2 * 125;

    std::vector<Ejercicio> m_filas;
    std::array<std::vector<Ejercicio>, 6> m_filasPorEjercicio;
    std::array<bool, 3> m_exportando {};
    // The caption of each export's button while it shows that it is saving.
    std::array<std::string, 3> m_rotuloExportacion;
};
