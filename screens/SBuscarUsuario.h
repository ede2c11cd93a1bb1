#pragma once

#include "core/Usuario.h"
#include "platform/engine/Component.h"
#include "platform/services/RegionComparer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Button;
class InputField;
class Label;
class Object;
struct Notification;
} // namespace Platform

// The patient list: every active patient as one button, sorted by name and filtered by
// the search text. Picking a patient makes it the current one and opens the way to a
// new session, to editing it and, when it has a finished session, to its results.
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
    void CambiarTextos();
    // Draws the list anew: sorted by name, the old buttons gone, one new button each.
    void Repaint(std::vector<Usuario>& lista);

    std::vector<Platform::Label*> tTextos;
    Platform::InputField* campoNombreTexto { nullptr };
    Platform::Button* butSiguiente { nullptr };
    Platform::Button* butEditar { nullptr };
    Platform::Button* butResultados { nullptr };
    std::function<std::unique_ptr<Platform::Object>()> plantillaUsuario;
    Platform::Object* parentScroll { nullptr };
    // Shown instead of the list when there is no patient, or none matches the search.
    Platform::Object* sinPacientes { nullptr };
    Platform::Object* sinCoincidencias { nullptr };

    std::vector<Usuario> listaUsuarios;
    Usuario userRecibido;
    bool usuarioOk { false };

private:
    // How a patient's button is painted: as the template made it, as the pick, or as one
    // of the others after a pick.
    enum class Pintura {
        Plantilla,
        Seleccionado,
        Otro,
    };

    // Only the rows that show exist as buttons; this makes the one of row i.
    std::unique_ptr<Platform::Object> crearBoton(int fila);

    Platform::RegionComparer m_comparer;
    // The patients the list shows, in order, and how each button is painted, also while
    // the button is scrolled out of view.
    std::vector<Usuario> m_mostrados;
    std::vector<Pintura> m_pintura;
    // The names of listaUsuarios in lower case, in the same order, made once.
    std::vector<std::string> m_nombresMinusculas;
};
