#pragma once

#include "core/AccessBBDD.h"
#include "platform/engine/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
class ScrollList;
} // namespace Platform

// "Recently deleted", reached from the patient list: the patients deleted in the last
// thirty days, each with when it was deleted, the days it has left and its sessions, to
// be restored with everything it had or deleted for good at once (after a question).
//
// Names for scripts: row i is "borrado[i]" with the labels "borrado[i][0]" (the name) and
// "borrado[i][1]" (when, days left, sessions), and the buttons "bRestore[i]" and
// "bDeleteForGood[i]", which run Restore(i) and AskDeleteForGood(i); the question is
// "confirmarBorrado" with "DeleteForGood" and "CancelDeleteForGood".
class RecentlyDeleted : public Platform::Component {
public:
    static void buildScene(Platform::Object& root);

    RecentlyDeleted();
    void start() override;
    // Escape, or Backspace, closes the question, and otherwise goes back to the list.
    void update(float dt) override;

    void bAtras();
    void Restore(int fila);
    void AskDeleteForGood(int fila);
    void DeleteForGood();
    void CancelDeleteForGood();

    // The detail line of a row: "Deleted on 25/12/2026 · 30 days left · 2 sessions".
    static std::string detalle(AccessBBDD::DeletedPatient const& p, int64_t nowMs, std::string const& textos);

    std::vector<std::pair<Platform::Label*, int>> captions;
    Platform::ScrollList* lista { nullptr };
    Platform::Object* sinBorrados { nullptr };
    Platform::Object* confirmarBorrado { nullptr };
    Platform::Label* pregunta { nullptr };

private:
    std::string parte(int k) const;
    void mostrar();
    std::unique_ptr<Platform::Object> crearFila(int fila);

    std::vector<AccessBBDD::DeletedPatient> m_pacientes;
    // The patient the open question would delete for good.
    std::optional<int> m_aBorrar;
};
