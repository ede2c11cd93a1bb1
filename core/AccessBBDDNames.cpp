// The look-alike name check of AccessBBDD: names compared as they are stored, after the
// treatment the patient form gives them, kept in memory between saves.
#include "core/AccessBBDD.h"
#include "platform/services/NameText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

int AccessBBDD::sameNameAs(std::string const& nombre, int exceptIdUser)
{
    auto version = m_db->execAndGet("PRAGMA data_version").getInt64();
    if (!m_cleanNamesLoaded || version != m_cleanNamesDataVersion) {
        m_cleanNames.clear();
        m_cleanNameOf.clear();
        // Every row counts, active or not, as the file's own uniqueness does.
        SQLite::Statement query(*m_db, "select idUser, nombre from User");
        while (query.executeStep())
            cleanNamePut(query.getColumn(0).getInt(), textOf(query.getColumn(1)));
        m_cleanNamesLoaded = true;
        m_cleanNamesDataVersion = version;
    }
    auto [first, last] = m_cleanNames.equal_range(Platform::NameText::clean(nombre));
    for (auto it = first; it != last; ++it) {
        if (it->second != exceptIdUser)
            return it->second;
    }
    return 0;
}

void AccessBBDD::cleanNamePut(int idUser, std::string const& nombre)
{
    cleanNameRemove(idUser);
    auto clean = Platform::NameText::clean(nombre);
    m_cleanNames.emplace(clean, idUser);
    m_cleanNameOf.emplace(idUser, std::move(clean));
}

void AccessBBDD::cleanNameRemove(int idUser)
{
    auto it = m_cleanNameOf.find(idUser);
    if (it == m_cleanNameOf.end())
        return;
    auto [first, last] = m_cleanNames.equal_range(it->second);
    for (auto n = first; n != last; ++n) {
        if (n->second == idUser) {
            m_cleanNames.erase(n);
            break;
        }
    }
    m_cleanNameOf.erase(it);
}
