#pragma once

#include "core/Ejercicio.h"

#include <functional>
#include <string>
#include <vector>

class AccessBBDD;

// A patient, together with the assessment session being run for that patient.
class Usuario {
public:
    // No patient yet: not stored (idUser -1) and without a session.
    Usuario() = default;
    Usuario(int _idUser, std::string const& _nombre, int _sexo, std::string const& _patologia,
        std::string const& _observaciones, std::string const& _dia, std::string const& _mes,
        std::string const& _ano);
    Usuario(int _idUser, std::string const& _nombre, int _sexo, std::string const& _patologia,
        std::string const& _observaciones, std::string const& _fechaNacimiento);

    // Stores the patient as new; idUser becomes the id the database assigned, or -1 when
    // it refused the patient (a name already stored, for instance).
    int CrearUserBBDD(AccessBBDD& acceso);
    bool UpdateUserBBDD(AccessBBDD& acceso);
    // Stores the patient, as new when idUser is -1, without holding a frame; hecho runs
    // later, on this thread, with the id stored or -1 (AccessBBDD::savePatientInBackground).
    void GuardarBBDD(AccessBBDD& acceso, std::function<void(int)> hecho) const;
    // Stores a session of listaIDJuegos for brazo, dated now; -1 when the patient is not
    // stored yet or the database fails.
    int CrearSesion(AccessBBDD& acceso);

    // The sex as a word for reports: 0 English, 1 Spanish, "none" for any other language.
    std::string sexString(int language) const;
    // Same patient: the names are equal, letter case included.
    bool Equals(Usuario const& a) const;

    void setSesion(int _idSesion) { idSesion = _idSesion; }
    int getSesion() const { return idSesion; }
    void setFechaSesion(std::string const& _fechaSesion) { fechaSesion = _fechaSesion; }
    std::string const& getFechaSesion() const { return fechaSesion; }
    void setBrazo(std::string const& _brazo) { brazo = _brazo; }
    int getId() const { return idUser; }
    void setListaIDJuegos(std::vector<int> const& _listaIDJuegos) { listaIDJuegos = _listaIDJuegos; }
    void setListaJuegos(std::vector<Ejercicio> const& _listaJuegos) { listaJuegos = _listaJuegos; }
    // The sequencer works on this very list, so it is handed out by reference.
    std::vector<Ejercicio>& getListaJuegos() { return listaJuegos; }
    std::vector<Ejercicio> const& getListaJuegos() const { return listaJuegos; }

    int idUser { -1 };
    std::string nombre;
    int sexo { 0 };
    std::string patologia;
    std::string observaciones;
    std::string brazo;
    std::string dia;
    std::string mes;
    std::string ano;
    int idSesion { -1 };
    std::string fechaSesion;
    std::vector<Ejercicio> listaJuegos;
    std::vector<int> listaIDJuegos;
    std::string fechaNacimiento;
};
