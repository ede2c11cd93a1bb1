#pragma once

#include "QtForBench.h"
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The program without a window in a data folder of its own, whose current patient has a
// new session of the given exercises. The folder carries the process id, so that
// benchmarks run side by side never share a file, and it goes with the object.
struct BenchSession {
    std::filesystem::path dir;
    std::unique_ptr<Application> app;

    BenchSession(std::string const& name, Usuario newPatient, std::vector<int> const& exercises)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        ensureQtForBench();
        Platform::Log::setQuiet(true);
        std::filesystem::remove_all(dir);
        app = std::make_unique<Application>(Application::Options { dir.string(), "", true });
        engine().runFrames(1, 1.0 / 60);
        auto& paciente = patient();
        paciente = std::move(newPatient);
        paciente.CrearUserBBDD(acceso());
        paciente.setListaIDJuegos(exercises);
        paciente.CrearSesion(acceso());
    }
    ~BenchSession()
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    BenchSession(BenchSession const&) = delete;
    BenchSession& operator=(BenchSession const&) = delete;

    Platform::Engine& engine() { return app->engine(); }
    AccessBBDD& acceso() { return *EstadoJuego::estadoJuego->acceso; }
    Usuario& patient() { return EstadoJuego::estadoJuego->usuarioActual; }
};
