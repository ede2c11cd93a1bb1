#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace Platform {
class Button;
class Dropdown;
class InputField;
class Label;
class Object;
} // namespace Platform

// The patient form. In "S2crearUsuario" it creates a patient, in "S2editarUsuario" it
// edits or deletes the current one; the scene that runs decides. It checks the date of
// birth as the dropdowns change and the required fields on saving, and returns to the
// patient list once the database has taken the patient.
class ScrearUsuario : public Platform::Component {
public:
    static void buildScene(Platform::Object& root);

    ScrearUsuario();
    void start() override;
    void update(float dt) override;

    void Dropdowns();
    void bSiguiente();
    void GuardarComoNuevo();
    void bDelete();
    void bAtras();
    // Deleting removes every session and result of the patient: it is asked first.
    void PedirConfirmacionBorrado();
    void CancelarBorrado();
    void CambiarTextos();
    // A year typed in full picks that year in the year list; anything else (letters, a
    // year to come, one before 1900) says so and leaves the chosen year as it was.
    void AnyoEscrito(std::string const& texto);

    bool modoCrear() const;
    // From Save until the database has answered: a second press, leaving the form and
    // deleting wait for the answer.
    bool guardando() const { return m_guardando; }

    std::vector<Platform::Label*> tTextos;
    std::vector<Platform::Label*> editText;
    std::vector<Platform::Dropdown*> dDropdowns;
    Platform::Dropdown* ddDia { nullptr };
    Platform::Dropdown* ddMes { nullptr };
    Platform::Dropdown* ddAnyo { nullptr };
    Platform::Dropdown* ddSexo { nullptr };
    Platform::InputField* campoNombre { nullptr };
    Platform::InputField* campoPatologia { nullptr };
    Platform::InputField* campoObervaciones { nullptr };
    Platform::InputField* campoAnyo { nullptr };
    // Says which years can be typed, while a typed one is not among them.
    Platform::Object* anyoIncorrecto { nullptr };
    Platform::Object* fechaIncorrecta { nullptr };
    Platform::Object* faltanCampos { nullptr };
    Platform::Object* nombreRepetido { nullptr };
    // Shown when the database refuses the patient for another reason than its name (a
    // full disk, a read-only folder, a database in use by another program).
    Platform::Object* errorGuardar { nullptr };
    Platform::Label* textoErrorGuardar { nullptr };
    // Shown when the patient being edited was deleted meanwhile; its button
    // "bGuardarComoNuevo" stores what was typed as a new patient.
    Platform::Object* pacienteBorrado { nullptr };
    Platform::Label* textoPacienteBorrado { nullptr };
    Platform::Label* textoGuardarComoNuevo { nullptr };
    Platform::Object* pConfirmarBorrado { nullptr };
    Platform::Button* botonGuardar { nullptr };
    // The buttons that only the edit mode shows.
    std::vector<Platform::Object*> soloEdicion;
    bool testActivo { false };

    bool fechaMal { false };
    std::string diaNac;
    std::string mes;
    std::string anyoNac;
    // The year the birth-date list opens at while none is chosen.
    static constexpr int typicalBirthYear = 1960;
    std::string nombreUsuario;
    std::string patologia;
    std::string observaciones;

private:
    void cargarPaciente();
    // A required field is empty: the name (blanks only count as empty), a date part or
    // the sex.
    bool faltanDatos() const;
    // The answer of the database to Save.
    void guardado(int idUser);
    void mostrarGuardando(bool guardando);
    bool m_guardado { false };
    bool m_guardando { false };
    // Save stores a new patient although the form edits one (the one edited is gone).
    bool m_comoNuevo { false };
};
