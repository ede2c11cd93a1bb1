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
    int m_copies { 0 };
};
