/*
 * Keeps patients and the language setting in the SQLite file, and turns database exceptions into
 * return values and log lines. An operation first asks connection() or writeConnection() for the
 * open database and gives up when there is none. Statements live only inside the operation that
 * prepares them. Patient writes go to the file first and reach the in-memory list only once
 * stored, so a failed write leaves the list as it was.
 */
#include "core/AccessBBDD.h"

#include "core/EsquemaBBDD.h"
#include "core/PatientIndexStore.h"
#include "platform/services/Log.h"
#include "platform/services/NameText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

AccessBBDD::AccessBBDD(std::string const& dataFolder, int busyTimeoutMs, Check check)
    : m_path(pathIn(dataFolder))
    , m_busyTimeoutMs(busyTimeoutMs)
    , m_check(check)
{
    open();
}

// close() may still store the list's copy in the file, which destroying the members alone would
// not do.
AccessBBDD::~AccessBBDD()
{
    close();
}

// Defaulted here and not in the header, where SQLite::Database is only declared and the owning
// pointer could not delete it.
AccessBBDD::AccessBBDD(AccessBBDD&&) noexcept = default;
AccessBBDD& AccessBBDD::operator=(AccessBBDD&&) noexcept = default;

bool AccessBBDD::isOpen() const
{
    return m_db != nullptr;
}

SQLite::Database* AccessBBDD::connection(char const* operation)
{
    // This may close the file, so m_db is looked at only afterwards. The pointer handed out stays
    // owned by m_db and must not be kept past close().
    applyFoundDamage();
    if (!m_db)
        Platform::Log::line(std::string("AccessBBDD ") + operation + ": the database is not open");
    return m_db.get();
}

int AccessBBDD::readLenguage()
{
    auto* db = connection("readLenguage");
    if (!db)
        return -1;
    try {
        SQLite::Statement query(*db, "select idioma from Ajustes ");
        // An Ajustes table without rows gives 0, unlike the -1 of a failed read; with several rows
        // the last one read counts.
        int idioma = 0;
        while (query.executeStep())
            idioma = query.getColumn(0).getInt();
        return idioma;
    } catch (std::exception const& e) {
        noteFailure("readLenguage", e);
        return -1;
    }
}

bool AccessBBDD::setLenguage(int idioma)
{
    // Every start sets the language; a file whose language is already that one is not
    // written into.
    if (readLenguage() == idioma)
        return true;
    auto* db = writeConnection("setLenguage");
    if (!db)
        return false;
    try {
        // Without a WHERE every row gets the language, so it does not matter which row
        // readLenguage() ends on.
        SQLite::Statement update(*db, "update Ajustes set idioma = ?");
        update.bind(1, idioma);
        update.exec();
        return true;
    } catch (std::exception const& e) {
        noteFailure("setLenguage", e);
        return false;
    }
}

int AccessBBDD::createUser(std::string const& nombre, std::string const& fechaNacimiento, int sexo,
    std::string const& patologia, std::string const& observaciones, std::string const& fecha, int activo,
    int actualizado)
{
    // Cleared before anything can fail, so that a reason left by an earlier write is not taken for
    // this one's.
    m_lastWriteFailure = WriteFailure::None;
    m_duplicateIsDeleted = false;
    auto* db = writeConnection("createUser");
    if (!db) {
        m_lastWriteFailure = WriteFailure::Storage;
        return -1;
    }
    try {
        auto written = writePatientHere(
            { nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, actualizado }, -1);
        m_lastWriteFailure = written.failure;
        m_duplicateIsDeleted = written.duplicateIsDeleted;
        // An inactive patient is stored but not listed. The -1 of a refused write, a duplicate
        // name for instance, adds nothing either.
        if (written.idUser > 0 && activo == 1)
            indexPut(written.idUser, nombre, false);
        return written.idUser;
    } catch (std::exception const& e) {
        noteWriteFailure("createUser", e);
        return -1;
    }
}

bool AccessBBDD::UpdateUser(std::string const& nombre, std::string const& fechaNacimiento, int sexo,
    std::string const& patologia, std::string const& observaciones, std::string const& fecha, int activo,
    int actualizado, int idUser)
{
    m_lastWriteFailure = WriteFailure::None;
    m_duplicateIsDeleted = false;
    auto* db = writeConnection("UpdateUser");
    if (!db) {
        m_lastWriteFailure = WriteFailure::Storage;
        return false;
    }
    try {
        auto written = writePatientHere(
            { nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, actualizado }, idUser);
        m_lastWriteFailure = written.failure;
        m_duplicateIsDeleted = written.duplicateIsDeleted;
        // A refusal comes back without an exception, and its reason has already been noted above.
        if (written.idUser < 0)
            return false;
        // Only if listed: editing a patient who is in "Recently deleted" must not bring that
        // patient back onto the list.
        indexPut(idUser, nombre, true);
        return true;
    } catch (std::exception const& e) {
        noteWriteFailure("UpdateUser", e);
        return false;
    }
}

bool AccessBBDD::isRecentlyDeleted(SQLite::Database& db, int idUser)
{
    SQLite::Statement query(db, "select activo = 0 from User where idUser = ?");
    query.bind(1, idUser);
    // Without a row the column is not read and the answer is false. The comparison itself yields 1
    // for activo 0 and 0 for activo 1.
    return query.executeStep() && query.getColumn(0).getInt();
}

bool AccessBBDD::BorrarUsuario(int idUser)
{
    auto* db = writeConnection("BorrarUsuario");
    if (!db)
        return false;
    try {
        // A patient half deleted (sessions gone, results left behind) helps nobody, so
        // either every row goes or none does.
        SQLite::Transaction transaction(*db);
        removePatientRows(*db, idUser);
        transaction.commit();
        // The names and the list change only after the commit. If a deletion throws earlier, the
        // transaction rolls back as it goes out of scope, and both still match the file.
        m_cleanNames.remove(idUser);
        indexRemove(idUser);
        return true;
    } catch (std::exception const& e) {
        noteFailure("BorrarUsuario", e);
        return false;
    }
}

void AccessBBDD::removePatientRows(SQLite::Database& db, int idUser)
{
    // The session ids are collected before the sessions are deleted, because the exercise rows are
    // found by idSesion alone. For sessions 4 and 9 the exercise deletion below runs twice, once
    // for each.
    std::vector<int> sesiones;
    SQLite::Statement query(db, "select idSesion from Sesion WHERE idUser=?");
    query.bind(1, idUser);
    while (query.executeStep())
        sesiones.push_back(query.getColumn(0).getInt());

    SQLite::Statement deleteUser(db, "DELETE FROM user WHERE idUser=?");
    deleteUser.bind(1, idUser);
    deleteUser.exec();

    SQLite::Statement deleteSesiones(db, "DELETE FROM sesion WHERE idUser=?");
    deleteSesiones.bind(1, idUser);
    deleteSesiones.exec();

    SQLite::Statement deleteEjercicios(db, "DELETE FROM Ejercicio WHERE idSesion=?");
    for (int idSesion : sesiones) {
        // SQLite refuses new bindings on a statement that has run until it is reset.
        deleteEjercicios.reset();
        deleteEjercicios.bind(1, idSesion);
        deleteEjercicios.exec();
    }
    // The patient's own rows in the side tables go with it.
    for (char const* table : { "PatientAffectedArm", "PatientDeleted" }) {
        // Preparing a statement on a table the file does not have would throw, and the caller's
        // transaction would then undo the whole deletion.
        if (!db.tableExists(table))
            continue;
        // A table name cannot be a bound parameter; it comes from the fixed list above, and the id
        // is still bound.
        SQLite::Statement deleteSide(db, std::string("DELETE FROM ") + table + " WHERE idUser=?");
        deleteSide.bind(1, idUser);
        deleteSide.exec();
    }
}

std::vector<Usuario> AccessBBDD::listarUsuarios()
{
    std::vector<Usuario> usuarios;
    auto* db = connection("listarUsuarios");
    if (!db)
        return usuarios;
    try {
        SQLite::Statement query(*db,
            "select idUser,nombre,sexo,patologia,observaciones,fechaNacimiento from User WHERE activo=1 "
            "ORDER BY nombre ASC");
        while (query.executeStep()) {
            usuarios.emplace_back(query.getColumn(0).getInt(), textOf(query.getColumn(1)),
                query.getColumn(2).getInt(), Platform::NameText::clean(textOf(query.getColumn(3))),
                Platform::NameText::cleanLines(textOf(query.getColumn(4))), textOf(query.getColumn(5)));
        }
    } catch (std::exception const& e) {
        // The rows read before the failure are still returned, so only the log tells a short or
        // empty list from a complete one.
        noteFailure("listarUsuarios", e);
    }
    return usuarios;
}

// The list's copy is written first because it needs the open connection. It is skipped while the
// integrity check is pending or damage is noted, when nothing may be written into the file. A
// second call finds no connection, stores nothing and clears what is already clear.
void AccessBBDD::close()
{
    // The list as this run left it, for the next start to take at once.
    if (m_db && m_indexLoaded && m_indexChanged && !m_integrityPending && m_damageFound.empty())
        PatientIndexStore::keepCopy(
            *m_db, m_index, [this](std::exception const& e) { noteFailure("close", e); });
    // These flags are cleared only now, since the condition above reads them.
    m_indexChanged = false;
    m_integrityPending = false;
    ++m_indexBuild;
    m_indexBuilding = false;
    m_writesWhileBuilding.clear();
    // Every statement is released when its operation returns, so closing cannot find
    // one still open.
    m_db.reset();
    // Emptied, not replaced: its generation keeps growing, so a list drawn from it sees
    // the change.
    m_index.assign({});
    m_indexPrint.reset();
    m_indexLoaded = false;
    // The names belong to the file just closed and must not decide what counts as a duplicate in
    // one opened next.
    m_cleanNames.clear();
    m_worker.reset();
}
