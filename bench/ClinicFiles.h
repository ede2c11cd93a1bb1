#pragma once

#include "core/AccessBBDD.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

// Data folders holding the patients of a clinic of a given size, each written once per
// benchmark run the way a file from before the name keys looks: the four tables and their
// rows only. Patients are written in one transaction through one prepared statement, so
// that a million take seconds.
class ClinicFiles {
public:
    ~ClinicFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    static ClinicFiles& instance()
    {
        static ClinicFiles files;
        return files;
    }

    // A folder of its own holding a copy of the file of that many patients, as written.
    std::string freshCopy(int patients)
    {
        auto const& original = pristine(patients);
        auto folder = m_root / ("copy-" + std::to_string(patients) + "-" + std::to_string(m_copies++));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(original / "dudodacionManos.db", folder / "dudodacionManos.db");
        return folder.string();
    }

    // One folder per size shared by the benchmarks, whose keys the first list start has
    // already stored.
    std::string folder(int patients)
    {
        auto it = m_ready.find(patients);
        if (it != m_ready.end())
            return it->second;
        auto path = freshCopy(patients);
        AccessBBDD(path).patientIndex();
        return m_ready[patients] = path;
    }

    // Results strings as the exercises store them, one per exercise id.
    static constexpr char const* resultRows[6] = {
        "42;1;0.21;0.23;0.22;0.2;0.24;0.25;0.22;0.21;0.23;0.22;",
        "21;18;17;15;12;1;1;1;1;1;",
        "1.2;1.4;1.1;0.9;8.5;7.3;6.2;5.1;1;1;1;1;0;0;1;0;",
        "40.25;88.5;1;0.62;",
        "0.41;0.52;0.38;0.61;1;1;1;1;1;2;1;3;1;/data/M.png;/data/3.png;/data/S.png;/data/E.png;",
        "38.6;31;1;",
    };

    // A clinic with years of history: every patient has two finished sessions with one
    // run of each exercise, and one patient, "Paciente Frecuente", has 500 finished
    // sessions, the newest with 200 runs of every exercise and the others with one each.
    struct History {
        std::string folder;
        int idUser { -1 };
        int newestSession { -1 };
        int olderSession { -1 };
    };
    History const& history(int patients)
    {
        auto it = m_history.find(patients);
        if (it != m_history.end())
            return it->second;
        History h;
        h.folder = freshCopy(patients);
        SQLite::Database db(h.folder + "/dudodacionManos.db", SQLite::OPEN_READWRITE);
        db.exec("PRAGMA synchronous = OFF");
        SQLite::Transaction transaction(db);
        SQLite::Statement sesion(db,
            "insert into Sesion (idUser, listaDeJuegos, brazo, observaciones, finalizado, fecha, "
            "actualizado) "
            "values (?, '0;1;2;3;4;5;', 'D', ' ', 1, ?, 0)");
        SQLite::Statement fila(
            db, "insert into Ejercicio (idEjercicio, idSesion, resultados, actualizado) values (?, ?, ?, 0)");
        auto addSession = [&](int idUser, int day, int runs) {
            sesion.reset();
            sesion.bind(1, idUser);
            sesion.bind(2,
                std::to_string(1 + day % 28) + "/" + std::to_string(1 + day / 28 % 12) + "/"
                    + std::to_string(2000 + day / 336) + " 10:00");
            sesion.exec();
            auto id = static_cast<int>(db.getLastInsertRowid());
            for (int r = 0; r < runs; ++r) {
                for (int e = 0; e < 6; ++e) {
                    fila.reset();
                    fila.bind(1, e);
                    fila.bind(2, id);
                    fila.bind(3, resultRows[e]);
                    fila.exec();
                }
            }
            return id;
        };
        for (int p = 1; p <= patients; ++p) {
            addSession(p, p % 300, 1);
            addSession(p, p % 300 + 7, 1);
        }
        db.exec("insert into User (nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, "
                "actualizado) values ('Paciente Frecuente', '5/3/1950', 1, 'Artrosis', '', '01/01/2024 "
                "10:00', 1, 0)");
        h.idUser = static_cast<int>(db.getLastInsertRowid());
        for (int s = 0; s < 499; ++s) {
            int id = addSession(h.idUser, s, 1);
            if (s == 250)
                h.olderSession = id;
        }
        h.newestSession = addSession(h.idUser, 499, 200);
        transaction.commit();
        // The first open adds what the program adds to an older file; not part of a start.
        AccessBBDD(h.folder).patientIndex();
        return m_history[patients] = h;
    }

private:
    ClinicFiles()
    {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() / ("marevo-bench-clinic-" + std::to_string(rd()));
        std::filesystem::create_directories(m_root);
    }

    std::filesystem::path const& pristine(int patients)
    {
        auto it = m_pristine.find(patients);
        if (it != m_pristine.end())
            return it->second;
        auto folder = m_root / ("pristine-" + std::to_string(patients));
        std::filesystem::create_directories(folder);
        AccessBBDD(folder.string()).close();
        write(folder / "dudodacionManos.db", patients);
        return m_pristine[patients] = folder;
    }

    static void write(std::filesystem::path const& file, int patients)
    {
        char const* const nombres[] = { "Ana", "josé", "María", "DANIEL", "Lucía", "Óscar", "Pilar", "Íñigo",
            "Nuria", "Tomás", "Carmen", "Jesús", "Ángela", "Raúl", "Begoña", "Iker", "Zoë", "Élodie",
            "Mohamed", "Nerea" };
        char const* const apellidos[] = { "García", "O'Neill", "Martínez", "ruiz", "Peña", "Álvarez", "López",
            "Sánchez", "Fernández", "Gómez", "Díaz", "Muñoz", "Iglesias", "Etxeberria", "Castaño", "Núñez" };
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA synchronous = OFF");
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db,
            "insert into User (nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, "
            "actualizado) values (?, ?, ?, 'Artritis reumatoide', '', '01/01/2024 10:00', 1, 0)");
        std::mt19937 random(7);
        for (int i = 0; i < patients; ++i) {
            std::string nombre = std::string(nombres[random() % 20]) + " " + apellidos[random() % 16] + " "
                + apellidos[random() % 16] + " " + std::to_string(i);
            std::string nacimiento = std::to_string(1 + random() % 28) + "/"
                + std::to_string(1 + random() % 12) + "/" + std::to_string(1930 + random() % 80);
            insert.reset();
            insert.bind(1, nombre);
            insert.bind(2, nacimiento);
            insert.bind(3, 1 + static_cast<int>(random() % 2));
            insert.exec();
        }
        transaction.commit();
    }

    std::filesystem::path m_root;
    std::map<int, std::filesystem::path> m_pristine;
    std::map<int, std::string> m_ready;
    std::map<int, History> m_history;
    int m_copies { 0 };
};
