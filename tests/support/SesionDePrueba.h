#pragma once

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Testing {

// A whole application in a temporary data folder with a stored patient, a stored
// session of the given exercises, and the sequencer and the collector in place, as the
// exercise selection leaves them. Buttons are pressed through the engine's own hit test.
// A test that looks at the data folder after the program has gone gives a folder of its own.
struct SesionDePrueba {
    TempDir dir;
    std::string carpeta;
    Application app { { carpeta, "", true } };
    Platform::ScenarioRunner runner { app.engine() };

    explicit SesionDePrueba(std::vector<int> ids, std::string nombre = "Ana Pérez", std::string folder = {})
        : carpeta(folder.empty() ? dir.path().string() : std::move(folder))
    {
        Platform::Clock::setFixed(Platform::Clock::LocalDateTime { 2021, 3, 5, 14, 7, 33 });
        engine().setRenderingEnabled(false);
        frames(1); // the start screen has run and ended any session
        auto& paciente = estado().usuarioActual;
        paciente = Usuario(-1, nombre, 1, "Artrosis", "", "5", "3", "1950");
        paciente.CrearUserBBDD(*estado().acceso);
        paciente.setListaIDJuegos(ids);
        paciente.setBrazo("D");
        paciente.CrearSesion(*estado().acceso);
        std::vector<Ejercicio> lista;
        for (int id : ids)
            lista.emplace_back(id, paciente.idSesion);
        paciente.setListaJuegos(lista);
        engine().sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
        engine().sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        control().ActualizarEjercicios();
    }
    ~SesionDePrueba() { Platform::Clock::setFixed(std::nullopt); }

    Platform::Engine& engine() { return app.engine(); }
    EstadoJuego& estado() { return *EstadoJuego::estadoJuego; }
    ControlEjercicios& control() { return *engine().find("ControlEjercicios")->get<ControlEjercicios>(); }
    DatosQueGuardar& datos() { return *engine().find("Datos")->get<DatosQueGuardar>(); }
    CambioEscena& nav() { return *engine().find("CambioEscena")->get<CambioEscena>(); }
    int idSesion() { return estado().usuarioActual.idSesion; }

    void frames(int n) { engine().runFrames(n, 1.0 / 60); }
    // Long enough for the navigation delay of 0.3 s and the load that follows it.
    void trasLaEspera() { frames(20); }

    Platform::Object& objeto(std::string const& name)
    {
        auto* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name << " in " << engine().sceneName();
        return *o;
    }
    std::string texto(std::string const& name)
    {
        auto* o = engine().find(name);
        auto* l = o ? o->get<Platform::Label>() : nullptr;
        return l ? l->text() : "<no label " + name + ">";
    }
    bool visible(std::string const& name)
    {
        auto* o = engine().find(name);
        return o && o->activeInHierarchy();
    }
    bool pulsable(std::string const& name)
    {
        auto* o = engine().find(name);
        auto* b = o ? o->get<Platform::Button>() : nullptr;
        return b && b->interactable() && o->activeInHierarchy();
    }
    // A finger press on the control, the frames the press takes, and one more, in which a
    // scene that the press loaded runs its start step.
    void pulsar(std::string const& name)
    {
        EXPECT_EQ(runner.pressAt(objeto(name)), "") << name;
        frames(1);
    }

    void irAlHub()
    {
        engine().loadSceneNow("S5ResultadosEntreEjercicios");
        frames(1);
    }
    // Start or repeat from the hub, through the instruction scene, and back with the
    // measurements the exercise scene would have written.
    template<typename Medir> void repeticion(Medir medir)
    {
        pulsar("sceneButtons[1]");
        trasLaEspera();
        EXPECT_EQ(engine().sceneName().rfind("S4inicio_", 0), 0u) << engine().sceneName();
        medir(datos());
        nav().SiguienteEjercicio();
        trasLaEspera();
        EXPECT_EQ(engine().sceneName(), "S5ResultadosEntreEjercicios");
    }

    std::vector<Ejercicio> guardadas(int id) { return estado().acceso->selectEjercicio(idSesion(), id); }
    bool finalizada()
    {
        for (auto const& s : estado().acceso->selectSesion(estado().usuarioActual.idUser)) {
            if (s.idSesion == idSesion())
                return true;
        }
        return false;
    }
};

} // namespace Testing
