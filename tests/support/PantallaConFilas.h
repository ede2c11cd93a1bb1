#pragma once

#include "reports/SResultados.h"
#include "support/SesionDePrueba.h"

#include <SQLiteCpp/Database.h>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// A patient's session holding the given stored results strings (exercise id, string),
// marked finished; abrir() opens the session results screen on it.
struct PantallaConFilas : SesionDePrueba {
    explicit PantallaConFilas(
        std::vector<std::pair<int, std::string>> const& filas, std::string nombre = "Ana Pérez")
        : SesionDePrueba({ 0, 1, 2, 3, 4, 5 }, std::move(nombre))
    {
        for (auto const& [id, r] : filas)
            EXPECT_TRUE(estado().acceso->createEjercicio(Ejercicio(id, idSesion(), r), 0));
        estado().acceso->setFinalizado(idSesion());
    }
    void abrir()
    {
        engine().loadSceneNow("S9resultados");
        frames(1);
    }
    SResultados& pantalla() { return *objeto("Canvas").get<SResultados>(); }
    std::string valor(int id, int fila, int columna)
    {
        return texto("valor[" + std::to_string(id) + "][" + std::to_string(fila) + "]["
            + std::to_string(columna) + "]");
    }
    void sql(std::string const& orden)
    {
        SQLite::Database db(dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        db.exec(orden);
    }
};

} // namespace Testing
