#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <utility>
#include <vector>

class CambioEscena;
class Gif;

namespace Platform {
class Toggle;
class Button;
class Image;
class Label;
class Object;
struct Notification;
} // namespace Platform

// The exercise selection. Step 1: the clinician checks the exercises of the session and
// may read what each asks of the patient, with an animated preview. Step 2: the arm.
// Confirming stores the session, hands its exercises to the sequencer and goes on to
// the first exercise; a session that the database does not take is never started.
class SseleccionarJuegos : public Platform::Component {
public:
    static void buildScene(Platform::Object& root);
    // The pictures the screen shows as it opens (each preview's first frame and the arms),
    // as resource paths, for decoding them ahead.
    static std::vector<std::string> picturesShownAtStart();

    SseleccionarJuegos();
    void start() override;
    void update(float dt) override;

    void bSiguiente();
    void bAtras();
    void bBrazo(int i);
    void checkAll(bool isOn);
    void CloseCoroutine();
    void cbJuego(Platform::Notification const& notification);
    void infoJuego(Platform::Notification const& notification);
    void CambiarTextos();

    bool enPasoBrazo() const;

    std::vector<Platform::Label*> tTextos;
    Platform::Label* tInfoJuego { nullptr };
    Platform::Label* tGoalJuego { nullptr };
    Platform::Label* tTitleInfo { nullptr };
    Platform::Label* tTitleGoal { nullptr };
    // The exercise's title over the information panel.
    Platform::Label* tNombreInfo { nullptr };
    Platform::Object* pInfoJuego { nullptr };
    Platform::Object* pFondoGris { nullptr };
    // "Check all", ticked exactly while every exercise is.
    Platform::Toggle* toggleTodos { nullptr };
    Platform::Object* pFondoBrazo { nullptr };
    Platform::Button* butSiguiente { nullptr };
    Platform::Image* imGif { nullptr };
    // The first preview frame on each exercise's card.
    std::vector<Platform::Image*> miniaturas;
    // The hand on each arm button, with its picture file in the resources folder.
    std::vector<std::pair<Platform::Image*, std::string>> dibujosBrazo;
    // Preview frames per exercise id, as file names in the resources folder.
    std::vector<std::string> gifToques, gifMovAnal, gifPinza, gifExt, gifGrafo, gifPurdue;
    int cantidadDeJuegos { 6 };
    // Notices: the session was refused; nothing is checked.
    Platform::Object* avisoSesion { nullptr };
    Platform::Object* avisoNinguno { nullptr };

    std::string brazo;
    std::vector<bool> cbActivados;
    std::vector<std::vector<std::string>> gif;
    std::vector<std::string> listaInfoJuego;
    std::vector<std::string> listaGoalJuego;
    std::vector<std::string> listaNombreJuego;
    bool checkAllRunning { false };
    Gif* lastRoutine { nullptr };
    std::vector<int> IDjuegos;

private:
    void irInicio();
    std::vector<Platform::Button*> botonesBrazo() const;
    std::vector<std::string> m_partes;
    bool m_confirmado { false };
};
