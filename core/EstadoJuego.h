#pragma once

#include "core/AccessBBDD.h"
#include "core/Dictionary.h"
#include "core/Usuario.h"
#include "platform/engine/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The application state of a run: the open database, the dictionary and the texts of
// the current language, the current patient, the screen size at start-up and the
// current graphomotor figure. One instance lives from the first scene to the end.
class EstadoJuego : public Platform::Component {
public:
    static EstadoJuego* estadoJuego;
    // The run's open database; none before the state is made or while no file is open.
    static AccessBBDD* database();

    explicit EstadoJuego(std::string dictionaryPath);
    ~EstadoJuego() override;

    void awake() override;
    void onDestroy() override;

    Usuario& getUsuario() { return usuarioActual; }
    void setUsuario(Usuario a) { usuarioActual = std::move(a); }

    void Reader();
    void setLenguage(int currentLen);
    void LoadBBDD();
    // For a screen that needs the database, when it starts: a file that was busy or could
    // not be read at start-up is tried again. True when the database is open.
    bool ensureDatabase();
    // A notice for the clinician about stored data (a full disk at the end of a session,
    // a missing dictionary), shown over whatever screen is showing until it is closed.
    void avisar(std::string texto);
    // The notices given since the last call, oldest first.
    std::vector<std::string> tomarAvisos();
    // The dictionary's entry under key in the current language; "" when it has none.
    std::string texto(std::string const& key) const;
    // Part i of the "AvisosDatos" texts.
    std::string avisoDatos(int parte) const;

    std::unique_ptr<AccessBBDD> acceso;
    std::string dictionary; // path of the dictionary asset

    std::string title;
    std::string sLogin;
    std::string sCreateUserText;
    std::string sCreateUserDrop;
    std::string sSearchUser;
    std::string sSelectGame;
    std::string sResultados;
    std::string sTapping;
    std::string sMovAnal;
    std::string sExtension;
    std::string sPinza;
    std::string sGrafo;
    std::string sPurdue;
    std::string sNombreEjercicios;
    std::string sResultadosEntreEjercicios;
    // The notice of a measuring scene without a screen density.
    std::string sAvisoDensidad;
    // The notices about the patient database and stored files (entry "AvisosDatos").
    std::string sAvisosDatos;
    // The ways through the program that every screen shares (key "Navegacion").
    std::string sNavegacion;
    // The screen-size panel's measured button and its line on the diagonal in force.
    std::string sTamanoPantalla;
    // What a pause window offers by touch where its exercise's entry has no text for it.
    std::string sPausa;
    // The progress across sessions (key "Progreso").
    std::string sProgreso;
    // The hub's question before deleting one saved repetition (key "BorrarRepeticion").
    std::string sBorrarRepeticion;
    // A run's data quality and its raw touches: warnings, workbook captions, the export's
    // button and notices (key "CalidadDatos").
    std::string sCalidadDatos;
    // The patients deleted in the last thirty days (key "RecentlyDeleted").
    std::string sRecentlyDeleted;

    std::vector<std::map<std::string, std::string>> languages;
    std::map<std::string, std::string> obj;
    Usuario usuarioActual;
    int width { 0 };
    int height { 0 };
    int escena { 0 };
    int leng { 0 };

private:
    // Opens the data folder's database and checks the file on the worker thread, its
    // finding handed back in a frame, so that the first screen shows without waiting.
    void openDatabase();

    Dictionary m_dictionary;
    std::vector<std::string> m_avisos;
    bool m_closed { false };
    // Counts the databases opened, so that a check's finding reaches only its own.
    long long m_openings { 0 };
};
