#pragma once

#include "core/Usuario.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Button;
class InputField;
class Label;
class Object;
struct Notification;
} // namespace Platform

class PatientIndex;

// The patient list: every active patient as one button, sorted by name and filtered by
// the search text. Picking a patient makes it the current one and opens the way to a
// new session, to editing it and, when it has a finished session, to its results.
// The list is drawn from the database's patient index, which keeps each name's order
// and search keys; only the rows in view are read in full and built as buttons, and a
// patient added, edited or deleted while the list is open shows at once, in the search
// that is typed.
class SBuscarUsuario : public Platform::Component {
public:
    static void buildScene(Platform::Object& root);

    SBuscarUsuario();
    void start() override;
    void update(float dt) override;

    void BotonApretado(Platform::Notification const& notification);
    void BuscarPorNombre(std::string const& busqueda);
    void bAtras();
    void bScrearUsuario();
    void bSiguiente();
    void bResultados();
    void bProgress();
    // To the patients deleted in the last thirty days, to restore one or delete it for good.
    void bRecentlyDeleted();
    void CambiarTextos();
    // The database notice's two ways on: open this screen again, or, for a damaged file,
    // start a new database once the clinician chose it.
    void Reintentar();
    void EmpezarBaseNueva();
    // Draws the list anew from positions of the patient index (which are in name
    // order): the old buttons gone, one new button for each row that comes into view.
    void Repaint(std::vector<uint32_t> posiciones);

    std::vector<Platform::Label*> tTextos;
    Platform::InputField* campoNombreTexto { nullptr };
    Platform::Button* butSiguiente { nullptr };
    Platform::Button* butEditar { nullptr };
    Platform::Button* butResultados { nullptr };
    // To the picked patient's progress across sessions, beside the results.
    Platform::Button* butProgreso { nullptr };
    // Its caption counts the patients there.
    Platform::Button* butBorrados { nullptr };
    std::function<std::unique_ptr<Platform::Object>()> plantillaUsuario;
    Platform::Object* parentScroll { nullptr };
    // Shown instead of the list when there is no patient, or none matches the search.
    Platform::Object* sinPacientes { nullptr };
    Platform::Object* sinCoincidencias { nullptr };
    // Shown instead of the list while a large list is put in order on the worker.
    Platform::Object* cargandoPacientes { nullptr };
    // Shown instead of the list when the database is busy, unreadable or damaged.
    Platform::Object* avisoBaseDatos { nullptr };
    Platform::Label* textoAvisoBaseDatos { nullptr };
    Platform::Object* botonBaseNueva { nullptr };
    Platform::Object* botonReintentar { nullptr };
    Platform::Button* botonCrear { nullptr };

    Usuario userRecibido;
    bool usuarioOk { false };

private:
    // Only the rows that show exist as buttons; this makes the one of row i.
    std::unique_ptr<Platform::Object> crearBoton(int fila);
    // The index as it is; with preguntarAlArchivo, brought up to date with what another
    // program may have changed in the file first.
    PatientIndex const& indice(bool preguntarAlArchivo = false) const;
    // Fills m_mostrados with what the search finds, reusing its buffer.
    void filtrar();
    // Lists again what the search finds, when the index changed since the list was drawn.
    void seguirAlIndice(bool preguntarAlArchivo);
    // Keeps the pick in step with a changed index: dropped when its patient is no longer
    // listed, renamed when its name changed.
    void seguirAlElegido(PatientIndex const& actual);
    // Draws m_mostrados.
    void dibujar(bool conservarDesplazamiento);
    // The way to Recently deleted says how many patients are there.
    void contarBorrados();
    // True when the database is open; otherwise shows the notice that says why.
    bool mostrarEstadoBaseDatos();

    // The rows the list shows, as positions in the index, and the index state they
    // belong to.
    std::vector<uint32_t> m_mostrados;
    PatientIndex const* m_indiceVisto { nullptr };
    uint64_t m_generacionVista { 0 };
    std::string m_busqueda;
    // Another program's changes are looked for twice a second, not every frame; this
    // program's own show in the next frame.
    float m_sinPreguntar { 0 };
    // After a pick every other row shows as not picked, until the next repaint.
    bool m_otrosPintados { false };
};
