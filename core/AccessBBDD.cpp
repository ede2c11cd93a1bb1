#include "core/AccessBBDD.h"

#include "core/EsquemaBBDD.h"
#include "core/PatientIndexStore.h"
#include "core/TouchLogStore.h"
#include "platform/services/Log.h"
#include "platform/services/NameText.h"
#include "platform/services/Numbers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <filesystem>
#include <functional>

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

AccessBBDD::~AccessBBDD()
{
    close();
}

AccessBBDD::AccessBBDD(AccessBBDD&&) noexcept = default;
AccessBBDD& AccessBBDD::operator=(AccessBBDD&&) noexcept = default;

bool AccessBBDD::isOpen() const
{
    return m_db != nullptr;
}

SQLite::Database* AccessBBDD::connection(char const* operation)
{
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
    m_lastWriteFailure = WriteFailure::None;
    auto* db = writeConnection("createUser");
    if (!db) {
        m_lastWriteFailure = WriteFailure::Storage;
        return -1;
    }
    try {
        // The check and the row under one write lock: another program cannot slip a
        // look-alike name in between. Checked before taking the lock too, so that a
        // duplicate is told as such even where nothing can be written.
        int other = sameNameAs(nombre, -1);
        std::optional<SQLite::Transaction> transaction;
        if (!other) {
            transaction.emplace(*db, SQLite::TransactionBehavior::IMMEDIATE);
            other = sameNameAs(nombre, -1);
        }
        if (other) {
            Platform::Log::line("AccessBBDD createUser: patient " + std::to_string(other)
                + " already has a name that reads as \"" + nombre + "\"");
            m_lastWriteFailure = WriteFailure::DuplicateName;
            return -1;
        }
        SQLite::Statement insert(*db,
            "insert into User (nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, "
            "actualizado) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, nombre);
        insert.bind(2, fechaNacimiento);
        insert.bind(3, sexo);
        insert.bind(4, patologia);
        insert.bind(5, observaciones);
        insert.bind(6, fecha);
        insert.bind(7, activo);
        insert.bind(8, actualizado);
        insert.exec();

        SQLite::Statement query(*db, "select idUser from User where nombre = ?");
        query.bind(1, nombre);
        int idUser = 0;
        while (query.executeStep())
            idUser = query.getColumn(0).getInt();
        transaction->commit();
        if (idUser > 0 && m_cleanNamesLoaded)
            cleanNamePut(idUser, nombre);
        if (idUser > 0 && activo == 1)
            indexPut(idUser, nombre, false);
        return idUser;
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
    auto* db = writeConnection("UpdateUser");
    if (!db) {
        m_lastWriteFailure = WriteFailure::Storage;
        return false;
    }
    try {
        // Checked before taking the write lock too, so that a duplicate is told as such
        // even where nothing can be written.
        int other = sameNameAs(nombre, idUser);
        std::optional<SQLite::Transaction> transaction;
        if (!other) {
            transaction.emplace(*db, SQLite::TransactionBehavior::IMMEDIATE);
            other = sameNameAs(nombre, idUser);
        }
        if (other) {
            Platform::Log::line("AccessBBDD UpdateUser: patient " + std::to_string(other)
                + " already has a name that reads as \"" + nombre + "\"");
            m_lastWriteFailure = WriteFailure::DuplicateName;
            return false;
        }
        SQLite::Statement update(*db,
            "update User set nombre = ?, fechaNacimiento = ?, sexo = ?, patologia = ?, observaciones = ?, "
            "fecha = ? where idUser = ?");
        update.bind(1, nombre);
        update.bind(2, fechaNacimiento);
        update.bind(3, sexo);
        update.bind(4, patologia);
        update.bind(5, observaciones);
        update.bind(6, fecha);
        update.bind(7, idUser);
        int changed = update.exec();
        transaction->commit();
        if (changed == 0) {
            // Nothing was stored: reporting success would lose what the clinician typed.
            Platform::Log::line("AccessBBDD UpdateUser: there is no patient " + std::to_string(idUser)
                + " to update; another program may have deleted it");
            m_lastWriteFailure = WriteFailure::PatientGone;
            return false;
        }
        if (m_cleanNamesLoaded)
            cleanNamePut(idUser, nombre);
        indexPut(idUser, nombre, true);
        return true;
    } catch (std::exception const& e) {
        noteWriteFailure("UpdateUser", e);
        return false;
    }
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
        std::vector<int> sesiones;
        SQLite::Statement query(*db, "select idSesion from Sesion WHERE idUser=?");
        query.bind(1, idUser);
        while (query.executeStep())
            sesiones.push_back(query.getColumn(0).getInt());

        SQLite::Statement deleteUser(*db, "DELETE FROM user WHERE idUser=?");
        deleteUser.bind(1, idUser);
        deleteUser.exec();

        SQLite::Statement deleteSesiones(*db, "DELETE FROM sesion WHERE idUser=?");
        deleteSesiones.bind(1, idUser);
        deleteSesiones.exec();

        SQLite::Statement deleteEjercicios(*db, "DELETE FROM Ejercicio WHERE idSesion=?");
        for (int idSesion : sesiones) {
            deleteEjercicios.reset();
            deleteEjercicios.bind(1, idSesion);
            deleteEjercicios.exec();
        }
        if (db->tableExists("PatientAffectedArm")) {
            SQLite::Statement deleteMark(*db, "DELETE FROM PatientAffectedArm WHERE idUser=?");
            deleteMark.bind(1, idUser);
            deleteMark.exec();
        }
        transaction.commit();
        cleanNameRemove(idUser);
        indexRemove(idUser);
        return true;
    } catch (std::exception const& e) {
        noteFailure("BorrarUsuario", e);
        return false;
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
                Platform::NameText::cleanLines(textOf(query.getColumn(4))),
                textOf(query.getColumn(5)));
        }
    } catch (std::exception const& e) {
        noteFailure("listarUsuarios", e);
    }
    return usuarios;
}

int AccessBBDD::createSesion(std::string const& idUser, std::string const& listaDeJuegos,
    std::string const& brazo, int finalizado, std::string const& fecha, int actualizado)
{
    auto* db = writeConnection("createSesion");
    if (!db)
        return -1;
    auto patient = Platform::Numbers::parseInt(idUser);
    if (!patient) {
        Platform::Log::line("AccessBBDD createSesion: the patient id \"" + idUser + "\" is not a number");
        return -1;
    }
    try {
        SQLite::Statement insert(*db,
            "insert into Sesion (idUser, listaDeJuegos, brazo, observaciones, finalizado, fecha, "
            "actualizado) "
            "values (?, ?, ?, ' ', ?, ?, ?)");
        insert.bind(1, *patient);
        insert.bind(2, listaDeJuegos);
        insert.bind(3, brazo);
        insert.bind(4, finalizado);
        insert.bind(5, fecha);
        insert.bind(6, actualizado);
        insert.exec();

        SQLite::Statement query(*db, "select idSesion from Sesion where idUser = ? order by idSesion ASC");
        query.bind(1, *patient);
        int idSesion = 0;
        while (query.executeStep())
            idSesion = query.getColumn(0).getInt();
        return idSesion;
    } catch (std::exception const& e) {
        noteFailure("createSesion", e);
        return -1;
    }
}

std::vector<Sesion> AccessBBDD::selectSesion(int idUser)
{
    std::vector<Sesion> sesiones;
    auto* db = connection("selectSesion");
    if (!db)
        return sesiones;
    try {
        SQLite::Statement query(*db,
            "select idSesion, fecha from Sesion where idUser = ? AND finalizado = 1 ORDER BY idSesion DESC");
        query.bind(1, idUser);
        while (query.executeStep())
            sesiones.emplace_back(query.getColumn(0).getInt(), textOf(query.getColumn(1)));
    } catch (std::exception const& e) {
        noteFailure("selectSesion", e);
    }
    return sesiones;
}

std::string AccessBBDD::selectPath(int idSesion)
{
    auto* db = connection("selectPath");
    if (!db)
        return "";
    try {
        SQLite::Statement query(*db, "select pathCSV from Sesion where idSesion = ?");
        query.bind(1, idSesion);
        std::string path;
        while (query.executeStep())
            path = textOf(query.getColumn(0));
        return path;
    } catch (std::exception const& e) {
        noteFailure("selectPath", e);
        return "";
    }
}

std::optional<std::string> AccessBBDD::selectBrazo(int idSesion)
{
    auto* db = connection("selectBrazo");
    if (!db)
        return std::nullopt;
    try {
        SQLite::Statement query(*db, "select brazo from Sesion where idSesion = ?");
        query.bind(1, idSesion);
        if (query.executeStep())
            return textOf(query.getColumn(0));
        return std::nullopt;
    } catch (std::exception const& e) {
        noteFailure("selectBrazo", e);
        return std::nullopt;
    }
}

int AccessBBDD::sesionesAnterioresMismaFecha(int idSesion)
{
    auto* db = connection("sesionesAnterioresMismaFecha");
    if (!db)
        return 0;
    try {
        SQLite::Statement query(*db,
            "select count(*) from Sesion s, Sesion e where e.idSesion = ? and s.idUser = e.idUser "
            "and s.fecha = e.fecha and s.idSesion < e.idSesion");
        query.bind(1, idSesion);
        return query.executeStep() ? query.getColumn(0).getInt() : 0;
    } catch (std::exception const& e) {
        noteFailure("sesionesAnterioresMismaFecha", e);
        return 0;
    }
}

bool AccessBBDD::setPath(std::string const& pathCSV, int idSesion)
{
    auto* db = writeConnection("setPath");
    if (!db)
        return false;
    try {
        SQLite::Statement update(*db, "update Sesion set pathCSV = ? where idSesion = ?");
        update.bind(1, pathCSV);
        update.bind(2, idSesion);
        update.exec();
        return true;
    } catch (std::exception const& e) {
        noteFailure("setPath", e);
        return false;
    }
}

bool AccessBBDD::setObservaciones(std::string const& observaciones, int idSesion)
{
    auto* db = writeConnection("setObservaciones");
    if (!db)
        return false;
    try {
        SQLite::Statement update(*db, "update Sesion set observaciones = ? where idSesion = ?");
        update.bind(1, observaciones);
        update.bind(2, idSesion);
        update.exec();
        return true;
    } catch (std::exception const& e) {
        noteFailure("setObservaciones", e);
        return false;
    }
}

std::optional<std::string> AccessBBDD::selectObservaciones(int idSesion)
{
    auto* db = connection("selectObservaciones");
    if (!db)
        return std::nullopt;
    try {
        SQLite::Statement query(*db, "select observaciones from Sesion where idSesion = ?");
        query.bind(1, idSesion);
        if (!query.executeStep())
            return std::nullopt;
        return textOf(query.getColumn(0));
    } catch (std::exception const& e) {
        noteFailure("selectObservaciones", e);
        return std::nullopt;
    }
}

bool AccessBBDD::setFinalizado(int idSesion)
{
    auto* db = writeConnection("setFinalizado");
    if (!db)
        return false;
    try {
        SQLite::Statement update(*db, "update Sesion set finalizado = 1 WHERE idSesion = ?");
        update.bind(1, idSesion);
        update.exec();
        return true;
    } catch (std::exception const& e) {
        noteFailure("setFinalizado", e);
        return false;
    }
}

long long AccessBBDD::createEjercicio(Ejercicio const& ejer, int actualizado, TouchLog const* log)
{
    auto* db = writeConnection("createEjercicio");
    if (!db)
        return 0;
    try {
        // The run and its touch log are one write: both are stored, or neither.
        SQLite::Transaction transaction(*db);
        SQLite::Statement insert(*db,
            "insert into Ejercicio (idEjercicio, idSesion, resultados, actualizado) values (?, ?, ?, ?)");
        insert.bind(1, ejer.idEjercicio);
        insert.bind(2, ejer.idSesion);
        insert.bind(3, ejer.stringResultados);
        insert.bind(4, actualizado);
        insert.exec();
        long long const run = db->getLastInsertRowid();
        if (log)
            TouchLogStore::store(*db, run, *log);
        transaction.commit();
        return run;
    } catch (std::exception const& e) {
        noteFailure("createEjercicio", e);
        return 0;
    }
}

std::vector<TouchSample> AccessBBDD::selectTouchLog(long long run)
{
    auto* db = connection("selectTouchLog");
    if (!db)
        return {};
    try {
        return TouchLogStore::readSamples(*db, run);
    } catch (std::exception const& e) {
        noteFailure("selectTouchLog", e);
        return {};
    }
}

std::map<long long, RunQuality> AccessBBDD::selectRunQuality(int idSesion)
{
    auto* db = connection("selectRunQuality");
    if (!db)
        return {};
    try {
        return TouchLogStore::readQuality(*db, idSesion);
    } catch (std::exception const& e) {
        noteFailure("selectRunQuality", e);
        return {};
    }
}

bool AccessBBDD::deleteEjercicios(int idSesion, int idEjercicio)
{
    auto* db = writeConnection("deleteEjercicios");
    if (!db)
        return false;
    try {
        SQLite::Statement remove(*db, "DELETE FROM Ejercicio WHERE (idSesion = ? AND idEjercicio = ?)");
        remove.bind(1, idSesion);
        remove.bind(2, idEjercicio);
        remove.exec();
        return true;
    } catch (std::exception const& e) {
        noteFailure("deleteEjercicios", e);
        return false;
    }
}

namespace {
// Storage order is insertion order; the rowid makes that explicit.
std::vector<Ejercicio> readEjercicios(
    SQLite::Statement& query, std::function<void(std::exception const&)> const& onFailure)
{
    std::vector<Ejercicio> ejercicios;
    try {
        while (query.executeStep()) {
            ejercicios.emplace_back(
                query.getColumn(0).getInt(), query.getColumn(1).getInt(), textOf(query.getColumn(2)));
            ejercicios.back().rowid = query.getColumn(3).getInt64();
        }
    } catch (std::exception const& e) {
        onFailure(e);
    }
    return ejercicios;
}
} // namespace

std::vector<Ejercicio> AccessBBDD::selectEjercicio(int idSesion, int idEjercicio)
{
    auto* db = connection("selectEjercicio");
    if (!db)
        return {};
    try {
        SQLite::Statement query(*db,
            "select idEjercicio, idSesion, resultados, rowid from Ejercicio where idSesion = ? AND "
            "idEjercicio = ? "
            "ORDER BY rowid");
        query.bind(1, idSesion);
        query.bind(2, idEjercicio);
        return readEjercicios(query, [this](std::exception const& e) { noteFailure("selectEjercicio", e); });
    } catch (std::exception const& e) {
        noteFailure("selectEjercicio", e);
        return {};
    }
}

std::vector<Ejercicio> AccessBBDD::selectEjercicio(int idSesion)
{
    auto* db = connection("selectEjercicio");
    if (!db)
        return {};
    try {
        SQLite::Statement query(*db,
            "select idEjercicio, idSesion, resultados, rowid from Ejercicio where idSesion = ? ORDER BY "
            "rowid");
        query.bind(1, idSesion);
        return readEjercicios(query, [this](std::exception const& e) { noteFailure("selectEjercicio", e); });
    } catch (std::exception const& e) {
        noteFailure("selectEjercicio", e);
        return {};
    }
}

void AccessBBDD::close()
{
    m_integrityPending = false;
    // Every statement is released when its operation returns, so closing cannot find
    // one still open.
    m_db.reset();
    // Emptied, not replaced: its generation keeps growing, so a list drawn from it sees
    // the change.
    m_index.assign({});
    m_indexLoaded = false;
    m_cleanNames.clear();
    m_cleanNameOf.clear();
    m_cleanNamesLoaded = false;
}
