#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class Database;
}

// The patients' names of one connection as the patient form treats them before saving
// (Platform::NameText::clean), by patient, so that a name that only looks different is
// found without treating every stored name at each save. Read on first use and again
// whenever another connection has changed the file since; the connection's own writes
// keep it in step through put and remove.
class CleanNames {
public:
    // The id of another patient, active or not, whose treated name is the treated form of
    // nombre; 0 when there is none. Throws SQLite's exceptions.
    int sameNameAs(SQLite::Database& db, std::string const& nombre, int exceptIdUser);
    // Nothing when the names were not read yet: the first look reads them all.
    void put(int idUser, std::string const& nombre);
    void remove(int idUser);
    // The patient's row is read again at the next look: written in a transaction whose
    // outcome this connection only learns later.
    void recheck(int idUser);
    void clear();

private:
    void add(int idUser, std::string const& nombre);

    std::vector<int> m_recheck;

    std::unordered_multimap<std::string, int> m_names;
    std::unordered_map<int, std::string> m_nameOf;
    bool m_loaded { false };
    int64_t m_dataVersion { -1 };
};
