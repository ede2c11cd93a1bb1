// A session's side of AccessBBDD: its row, read and written by field, and the runs of
// its exercises with their touch logs and quality figures.
#include "core/AccessBBDD.h"
#include "core/TouchLogStore.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <functional>

namespace {

// A NULL column becomes an empty string, so callers that return this text cannot tell an unset
// field from an empty one.
std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

// The new session's id, or -1 when there is no connection, the patient id is not a number or
// SQLite throws. The row starts with a single space as observaciones and leaves pathCSV to a later
// setPath.
int AccessBBDD::createSesion(std::string const& idUser, std::string const& listaDeJuegos,
    std::string const& brazo, int finalizado, std::string const& fecha, int actualizado)
{
    auto* db = writeConnection("createSesion");
    if (!db)
        return -1;
    // Parsed before anything is written, so that an id that is not a number adds no row; the
    // number is then bound to both the insert and the lookup.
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

        // The id is found by reading the patient's sessions in ascending order and keeping the
        // last: with sessions 3, 8 and 12 stored, the loop ends with 12. That relies on a new row
        // getting a higher idSesion than the patient's earlier ones.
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

// The patient's finished sessions, highest id first; one still at finalizado 0 is left out until
// setFinalizado or a background run marks it. A failure midway is noted and the rows read so far
// are returned, so an empty list may mean no sessions, no connection or an early failure.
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

// An empty string covers four cases alike: no connection, no such session, a NULL pathCSV and a
// failed read. Where the difference matters, the optional of selectBrazo and selectObservaciones
// is the pattern to follow.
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

// nullopt means that there is no such session or that it could not be read; a session whose brazo
// is NULL gives an empty string instead.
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

// How many sessions of the same patient and fecha come before this one by id. If a patient has
// sessions 4, 7 and 9 on one fecha, session 9 gives 2 and session 4 gives 0. A failure also gives
// 0, the same answer as for the first session.
int AccessBBDD::sesionesAnterioresMismaFecha(int idSesion)
{
    auto* db = connection("sesionesAnterioresMismaFecha");
    if (!db)
        return 0;
    try {
        // The table is joined to itself: e is the session asked about and s runs over its
        // patient's sessions. The fechas are compared as stored, so two spellings of one day do
        // not match, and a NULL fecha matches nothing.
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

// True says that the update ran without an exception. The number of rows changed is not looked at,
// so an idSesion that matches no row also gives true; setObservaciones and setFinalizado answer
// the same way.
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

// An empty string is a session without text, nullopt a missing session or a failed read. A session
// fresh from createSesion gives the single space stored there, so a test for empty does not catch
// it.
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

// Running it again on a finished session changes nothing, which lets it follow a background run
// that has already set the same mark.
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

// The rowid of the new run, or 0 when nothing was stored. If insertRun or the commit throws, the
// transaction is destroyed uncommitted and rolls back, taking the run with it.
long long AccessBBDD::createEjercicio(Ejercicio const& ejer, int actualizado, TouchLog const* log)
{
    auto* db = writeConnection("createEjercicio");
    if (!db)
        return 0;
    try {
        // The run and its touch log are one write: both are stored, or neither.
        SQLite::Transaction transaction(*db);
        long long const run = insertRun(*db, ejer, actualizado, log);
        transaction.commit();
        return run;
    } catch (std::exception const& e) {
        noteFailure("createEjercicio", e);
        return 0;
    }
}

long long AccessBBDD::insertRun(
    SQLite::Database& db, Ejercicio const& ejer, int actualizado, TouchLog const* log)
{
    // Opens no transaction of its own: createEjercicio and the background write each call it
    // inside theirs, and an exception must leave it uncaught so that the run and its log fail
    // together.
    SQLite::Statement insert(
        db, "insert into Ejercicio (idEjercicio, idSesion, resultados, actualizado) values (?, ?, ?, ?)");
    insert.bind(1, ejer.idEjercicio);
    insert.bind(2, ejer.idSesion);
    insert.bind(3, ejer.stringResultados);
    insert.bind(4, actualizado);
    insert.exec();
    // Taken before the log is stored, because a further insert on this connection could replace
    // the last rowid. It is the key under which the log is filed.
    long long const run = db.getLastInsertRowid();
    if (log)
        TouchLogStore::store(db, run, *log);
    return run;
}

bool AccessBBDD::createEjercicioInBackground(Ejercicio ejer, int actualizado,
    std::shared_ptr<TouchLog const> log, bool finishSession, std::function<void(long long, bool)> done)
{
    // What the write hands to the completion callback. Both lambdas hold it through one
    // shared_ptr, so it outlives this call, which may return before either of them has run.
    struct Stored {
        long long run { 0 };
        bool finished { false };
    };
    auto stored = std::make_shared<Stored>();
    // The run and the log are moved into the work so that they live until it has been carried out,
    // whatever the caller does meanwhile. The work is given the connection to use as db and must
    // not go through writeConnection like the other methods here.
    return writeInBackground(
        "createEjercicio",
        [stored, ejer = std::move(ejer), actualizado, log = std::move(log), finishSession](
            SQLite::Database& db) {
            stored->run = insertRun(db, ejer, actualizado, log.get());
            // Returning here still leaves the run to be committed; finished stays false, which
            // tells the caller that the session was not marked.
            if (!finishSession)
                return;
            // A mark that fails keeps the run from nothing: it is tried again when the
            // session is left.
            try {
                SQLite::Statement update(db, "update Sesion set finalizado = 1 WHERE idSesion = ?");
                update.bind(1, ejer.idSesion);
                update.exec();
                // Set after exec, so a failed update leaves it false while the run's rowid stays
                // valid.
                stored->finished = true;
            } catch (std::exception const& e) {
                Platform::Log::line(std::string("AccessBBDD setFinalizado: ") + e.what());
            }
        },
        [stored, done = std::move(done)](bool committed) {
            // The rowid and the mark count once the commit has held: a run that got rowid 41 but
            // was rolled back is reported as 0 and false, since no such row exists. An empty done
            // is allowed.
            if (done)
                done(committed ? stored->run : 0, committed && stored->finished);
        });
}

// nullopt stands for a log that could not be read; whatever TouchLogStore finds for the run is
// passed on as it is.
std::optional<std::vector<TouchSample>> AccessBBDD::selectTouchLog(long long run)
{
    auto* db = connection("selectTouchLog");
    if (!db)
        return std::nullopt;
    try {
        return TouchLogStore::readSamples(*db, run);
    } catch (std::exception const& e) {
        noteFailure("selectTouchLog", e);
        return std::nullopt;
    }
}

// The figures of the session's runs by run id. As with selectTouchLog, nullopt is a failed read,
// which callers should keep apart from an empty map.
std::optional<std::map<long long, RunQuality>> AccessBBDD::selectRunQuality(int idSesion)
{
    auto* db = connection("selectRunQuality");
    if (!db)
        return std::nullopt;
    try {
        return TouchLogStore::readQuality(*db, idSesion);
    } catch (std::exception const& e) {
        noteFailure("selectRunQuality", e);
        return std::nullopt;
    }
}

// Removes every run of one exercise in the session, however often it was repeated. Having nothing
// to remove still gives true, unlike deleteEjercicio, which expects its one row to exist.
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

bool AccessBBDD::deleteEjercicio(int idSesion, long long rowid)
{
    auto* db = writeConnection("deleteEjercicio");
    if (!db)
        return false;
    try {
        // The session is part of the key, so that a stale rowid never takes another
        // session's run.
        SQLite::Statement remove(*db, "DELETE FROM Ejercicio WHERE rowid = ? AND idSesion = ?");
        // The cast picks SQLiteCpp's 64-bit bind: where int64_t is long, a plain long long would
        // be ambiguous between the overloads.
        remove.bind(1, static_cast<int64_t>(rowid));
        remove.bind(2, idSesion);
        // exec gives the number of rows deleted. A rowid is unique, so that is 1 or 0, and 0 means
        // that the run is gone or belongs to another session.
        if (remove.exec() == 1)
            return true;
        Platform::Log::line("AccessBBDD deleteEjercicio: session " + std::to_string(idSesion)
            + " holds no run " + std::to_string(rowid));
        return false;
    } catch (std::exception const& e) {
        noteFailure("deleteEjercicio", e);
        return false;
    }
}

namespace {
// Storage order is insertion order; the rowid makes that explicit.
std::vector<Ejercicio> readEjercicios(
    SQLite::Statement& query, std::function<void(std::exception const&)> const& onFailure)
{
    // Columns are read by position, so each query passed in must select idEjercicio, idSesion,
    // resultados and rowid in that order. A failure while stepping goes to onFailure and the runs
    // read before it are still returned.
    std::vector<Ejercicio> ejercicios;
    try {
        while (query.executeStep()) {
            ejercicios.emplace_back(
                query.getColumn(0).getInt(), query.getColumn(1).getInt(), textOf(query.getColumn(2)));
            // The rowid is set apart from the constructor's three values; it is what
            // deleteEjercicio needs to remove this very run.
            ejercicios.back().rowid = query.getColumn(3).getInt64();
        }
    } catch (std::exception const& e) {
        onFailure(e);
    }
    return ejercicios;
}
} // namespace

// The runs of one exercise in the session, oldest first. Exceptions met while stepping are handled
// inside readEjercicios, so the catch here sees those from preparing and binding, which give an
// empty list.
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

// As the overload above, for all exercises of the session: the runs come in the order they were
// stored, not grouped by exercise.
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
