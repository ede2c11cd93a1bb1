#pragma once

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Services.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A whole run of the application in a temporary data folder, on an English device,
// driven by scenario steps as a finger would drive it.
struct Pantalla {
    Testing::TempDir data;
    Application app;
    Platform::ScenarioRunner runner;

    Pantalla()
        : app({ data.path().string(), "", true })
        , runner(app.engine())
    {
        app.services().setSystemLanguage("en");
        app.engine().runFrames(2, 1.0 / 60);
    }

    Platform::Engine& engine() { return app.engine(); }
    EstadoJuego& estado() { return *EstadoJuego::estadoJuego; }
    AccessBBDD& db() { return *estado().acceso; }

    int paciente(
        std::string const& nombre, std::string const& fecha = "1/1/1970", std::string const& patologia = "")
    {
        return db().createUser(nombre, fecha, 1, patologia, "", "01/01/2024 10:00", 1, 0);
    }

    // Runs scenario steps; the first that does not hold fails the test.
    void pasos(std::string const& script)
    {
        auto result = runner.runText(script, "steps");
        ASSERT_TRUE(result.ok) << result.message;
    }

    Platform::Object& objeto(std::string const& nombre)
    {
        auto* o = engine().find(nombre);
        EXPECT_NE(o, nullptr) << "no object " << nombre;
        return *o;
    }
    template<typename T> T& de(std::string const& nombre)
    {
        auto* c = objeto(nombre).get<T>();
        EXPECT_NE(c, nullptr) << nombre << " lacks the component";
        return *c;
    }
    bool visible(std::string const& nombre)
    {
        auto* o = engine().find(nombre);
        return o && o->activeInHierarchy();
    }
};
