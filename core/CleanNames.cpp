/*
 * Finds patients whose treated names collide, using two maps that mirror each other: treated name
 * to ids, and id to treated name. A look first brings them up to date, by a full read or by the
 * rows queued for recheck, and then searches. Both maps change together in add and remove, so
 * neither may be edited alone.
 */
#include "core/CleanNames.h"

#include "platform/services/NameText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <utility>

int CleanNames::sameNameAs(SQLite::Database& db, std::string const& nombre, int exceptIdUser)
{
    // SQLite changes data_version when another connection commits, not for this one's writes. It
    // is read before the rows, so a commit in between causes one more reading rather than a missed
    // change.
    auto version = db.execAndGet("PRAGMA data_version").getInt64();
    if (!m_loaded || version != m_dataVersion) {
        // This also resets m_loaded, so a read that throws halfway is started over at the next
        // look.
        clear();
        // Every row counts, active or not, as the file's own uniqueness does.
        SQLite::Statement query(db, "select idUser, nombre from User");
        while (query.executeStep()) {
            auto const& column = query.getColumn(1);
            add(query.getColumn(0).getInt(), column.isNull() ? std::string() : column.getString());
        }
        m_loaded = true;
        m_dataVersion = version;
        m_recheck.clear();
    }
    if (!m_recheck.empty()) {
        SQLite::Statement row(db, "select nombre from User where idUser = ?");
        for (int id : std::exchange(m_recheck, {})) {
            remove(id);
            row.reset();
            row.bind(1, id);
            // A row that is gone stays removed.
            if (row.executeStep()) {
                auto const& column = row.getColumn(0);
                add(id, column.isNull() ? std::string() : column.getString());
            }
        }
    }
    auto [first, last] = m_names.equal_range(Platform::NameText::clean(nombre));
    for (auto it = first; it != last; ++it) {
        if (it->second != exceptIdUser)
            return it->second;
    }
    return 0;
}

void CleanNames::put(int idUser, std::string const& nombre)
{
    if (m_loaded)
        add(idUser, nombre);
}

void CleanNames::add(int idUser, std::string const& nombre)
{
    // Without this a renamed patient would still be found under the old name.
    remove(idUser);
    auto clean = Platform::NameText::clean(nombre);
    m_names.emplace(clean, idUser);
    m_nameOf.emplace(idUser, std::move(clean));
}

void CleanNames::remove(int idUser)
{
    auto it = m_nameOf.find(idUser);
    if (it == m_nameOf.end())
        return;
    // Several patients may share a treated name, so just this patient's pair is erased.
    auto [first, last] = m_names.equal_range(it->second);
    for (auto n = first; n != last; ++n) {
        if (n->second == idUser) {
            m_names.erase(n);
            break;
        }
    }
    m_nameOf.erase(it);
}

void CleanNames::recheck(int idUser)
{
    if (m_loaded && idUser > 0)
        m_recheck.push_back(idUser);
}

void CleanNames::clear()
{
    m_recheck.clear();
    m_names.clear();
    m_nameOf.clear();
    m_loaded = false;
}
