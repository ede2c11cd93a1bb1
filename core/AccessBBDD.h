#pragma once

#include "core/CleanNames.h"
#include "core/Ejercicio.h"
#include "core/EsquemaBBDD.h"
#include "core/PatientIndex.h"
#include "core/PatientListCopy.h"
#include "core/PatientSession.h"
#include "core/Sesion.h"
#include "core/TouchLog.h"
#include "core/Usuario.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class Database;
}

// The one way into the application's database file. Every operation reports a failure
// through its result (-1, false, "" or the rows read so far) and a log line; nothing
// is thrown to the callers.
class AccessBBDD {
public:
    // How opening went, for the screens that tell the clinician.
    enum class OpenState {
        Open,
        // Another program held the file locked for longer than the busy timeout.
        Busy,
        // The file or its folder cannot be read or written (permissions, I/O).
        Unreadable,
        // The file failed its integrity check; it is left untouched and a copy of it was
        // put beside it. Nothing is written until the clinician chooses a new database.
        Damaged,
    };
    // Why the last patient write (createUser, UpdateUser) was refused.
    enum class WriteFailure {
        None,
        DuplicateName,
        Storage,
        // UpdateUser: no patient of that id is stored (another program deleted it).
        PatientGone,
    };

    // How long a statement waits for another program's lock before it fails.
    static constexpr int defaultBusyTimeoutMs = 3000;

    // When the integrity of a file that exists is checked.
    enum class Check {
        // Before anything is read.
        AtOpen,
        // By the caller, once the first screen shows: checkIntegrity() on a connection of
        // its own, its finding handed to integrityChecked(). The file is read meanwhile,
        // but nothing is written into it before the check has passed: a write that comes
        // first runs the check itself.
        Deferred,
    };

    // Opens dataFolder + "/dudodacionManos.db", creating it with the current schema when
    // there is no file, checks its integrity and brings an older or incomplete file up
    // to that schema.
    explicit AccessBBDD(
        std::string const& dataFolder, int busyTimeoutMs = defaultBusyTimeoutMs, Check check = Check::AtOpen);
    ~AccessBBDD();
    AccessBBDD(AccessBBDD const&) = delete;
    AccessBBDD& operator=(AccessBBDD const&) = delete;
    AccessBBDD(AccessBBDD&&) noexcept;
    AccessBBDD& operator=(AccessBBDD&&) noexcept;

    bool isOpen() const;
    OpenState openState() const { return m_state; }
    std::string const& path() const { return m_path; }
    // Where the copy of a damaged file was put; empty when none was made.
    std::string const& damagedCopy() const { return m_damagedCopy; }
    // Opens again a file that was busy or could not be read; a damaged file is only
    // replaced through startFresh(). True when the database is open afterwards.
    bool reopen();
    // On the clinician's confirmation: the damaged file, whose copy is kept, makes way
    // for a new, empty database. False (and the file kept) when no copy exists.
    bool startFresh();
    WriteFailure lastWriteFailure() const { return m_lastWriteFailure; }
    // After a DuplicateName: the patient that holds the name is in "Recently deleted", so
    // the list does not show it.
    bool lastDuplicateIsDeleted() const { return m_duplicateIsDeleted; }
    // A failure that showed the file damaged after it was opened closes it as a damaged
    // file (copied aside) before anything else is read or written. Screens call it when
    // they start; every operation does it first.
    void applyFoundDamage();
    // Damage met on a connection of its own (a read or write on the worker), as
    // damageShownBy() words it: the file is closed as damaged (copied aside), as damage met
    // on this thread's connection is. Nothing when no file is open.
    void damageMetElsewhere(std::string const& damage);
    // "operation: error" when the failure shows the file damaged (SQLITE_CORRUPT or
    // SQLITE_NOTADB), "" for any other failure.
    static std::string damageShownBy(std::string const& operation, std::exception const& e);

    // The deferred check of the file at `path`, on a connection of its own and on any
    // thread: "ok", the first problem found, or "" when it could not run (the file busy
    // or unreadable), which leaves the check to the first write.
    static std::string checkIntegrity(std::string const& path, int busyTimeoutMs = defaultBusyTimeoutMs);
    bool integrityPending() const { return m_integrityPending; }
    // The deferred check's finding: "ok" lets the writes that opening leaves run; a
    // problem closes the file as damaged (copied aside), as damage found later does.
    void integrityChecked(std::string const& finding);

    int readLenguage();
    bool setLenguage(int idioma);

    int createUser(std::string const& nombre, std::string const& fechaNacimiento, int sexo,
        std::string const& patologia, std::string const& observaciones, std::string const& fecha, int activo,
        int actualizado);
    // activo and actualizado are accepted for symmetry with createUser and not written.
    // False also when no patient of idUser is stored (lastWriteFailure() PatientGone).
    bool UpdateUser(std::string const& nombre, std::string const& fechaNacimiento, int sexo,
        std::string const& patologia, std::string const& observaciones, std::string const& fecha, int activo,
        int actualizado, int idUser);
    // The patient form's save, made without holding a frame: the patient is stored as new
    // (idUser -1) or over the stored one on the worker, as createUser and UpdateUser store it,
    // and then done runs on this thread with the id stored (-1 when nothing was, with
    // lastWriteFailure() and lastDuplicateIsDeleted() telling why). The list shows the
    // patient from then on.
    void savePatientInBackground(
        Usuario const& paciente, std::string const& fecha, std::function<void(int)> done);
    // Reads on the worker what a save needs first (every name, treated), so that Save
    // does not wait for it; for the patient form to call when it opens.
    void prepareSaveInBackground();

    // Removes the patient, the patient's sessions and their exercise rows, all or nothing.
    bool BorrarUsuario(int idUser);

    // "Recently deleted": a deleted patient is first only made inactive (activo 0), with
    // the moment noted in a table of its own beside User, so that it can be restored with
    // every session for keptDeletedMs; after that it is deleted as BorrarUsuario does.
    static constexpr int64_t keptDeletedMs = 30LL * 24 * 60 * 60 * 1000;
    struct DeletedPatient {
        int idUser { -1 };
        std::string nombre;
        // None for a patient made inactive elsewhere before the moment was noted.
        std::optional<int64_t> deletedAtMs;
        int sesiones { 0 };
    };
    // Takes the patient off the list, keeping every row of it. False (logged) when there is
    // no such active patient or it cannot be written.
    bool deactivateUser(int idUser, int64_t deletedAtMs);
    // Lists it again, with everything it had. False (logged) when there is no such patient
    // in "Recently deleted" or it cannot be written.
    bool restoreUser(int idUser);
    // The patients in "Recently deleted", the latest deleted first (one made inactive by
    // another program without its moment shows once purgeDeletedUsers has noted it).
    std::vector<DeletedPatient> listDeletedUsers();
    // Deletes for good, each in a transaction of its own, the patients deleted keptDeletedMs
    // or longer before nowMs; one found inactive without its moment gets nowMs as its moment,
    // so that it too is kept the whole time. On a connection of its own, on any thread: the
    // number deleted, or -1 (logged) when the file could not be written.
    static int purgeDeletedUsers(
        std::string const& path, int64_t nowMs, int busyTimeoutMs = defaultBusyTimeoutMs);
    std::vector<Usuario> listarUsuarios();
    // The active patients in list order, with their search forms: read on first use and
    // again whenever another connection has changed the file since; this connection's
    // own patient writes update it as they happen. Empty when the file is not open.
    // Without askTheFile the index is handed over as it is, without a look at whether
    // another program changed the file (and empty when it was never read).
    PatientIndex const& patientIndex(bool askTheFile = true);
    // Open once the patient index has been read; Busy or Unreadable when the file is
    // open but its patients could not be read (another program's lock, for instance),
    // so that an empty index is not taken for a clinic without patients.
    OpenState patientIndexState() const;
    // Runs work on a worker thread and then done on the thread that asked; the program's
    // runner drops done when this database was replaced meanwhile.
    using BackgroundRunner = std::function<void(std::function<void()> work, std::function<void()> done)>;
    // With a runner, a list that cannot be taken from its stored copy (a file without one,
    // or one another program changed) is made from the patient table on the worker, on a
    // connection of its own, while patientIndex() hands over what it had; without one it
    // is made at once. A list of backgroundFrom patients or more is read there whole, its
    // copy included, and every list is read again there when another program changed the
    // file.
    void setBackgroundRunner(BackgroundRunner runner, size_t backgroundFrom = 10000)
    {
        m_runner = std::move(runner);
        m_backgroundFrom = backgroundFrom;
    }
    // True while the list is being made on the worker; ...FromCopy while it is taken from
    // the copy the file keeps (and made from the table only where the copy no longer holds).
    bool patientIndexBuilding() const { return m_indexBuilding; }
    bool patientIndexBuildingFromCopy() const { return m_indexBuilding && m_indexBuildFromCopy; }

    // A write made on a connection of its own, inside one transaction; it throws on
    // database failures and holds only copies, never an object of this thread.
    using OwnConnectionWrite = std::function<void(SQLite::Database&)>;
    // Runs `write` on the worker through the background runner (here and at once without
    // one) on a connection of its own, in one transaction, then done(true) once it is
    // committed or done(false), logged, on this thread. The deferred integrity check runs
    // there first when it has not passed yet; damage the worker meets closes the file as
    // damaged, as damage met here does. False, logged, when nothing can be written now (no
    // file open); done is then never called.
    bool writeInBackground(char const* operation, OwnConnectionWrite write, std::function<void(bool)> done);
    // Writes sent by writeInBackground whose done has not come yet. The file is in rollback
    // journal mode, so a read meanwhile may wait for the worker's lock: whoever can, waits.
    int backgroundWrites() const { return m_backgroundWrites; }
    // One patient by id, whether active or not; nothing when there is no such row.
    std::optional<Usuario> selectUsuario(int idUser);

    int createSesion(std::string const& idUser, std::string const& listaDeJuegos, std::string const& brazo,
        int finalizado, std::string const& fecha, int actualizado);
    // The patient's finished sessions, newest first.
    std::vector<Sesion> selectSesion(int idUser);
    std::string selectPath(int idSesion);
    // The session's arm as stored ("D" right, "I" left); none when there is no such
    // session or it cannot be read.
    std::optional<std::string> selectBrazo(int idSesion);
    // How many earlier sessions of the same patient carry the same date to the minute:
    // files named after the date number the later ones so that none replaces another's.
    // 0 when it cannot be read.
    int sesionesAnterioresMismaFecha(int idSesion);
    bool setPath(std::string const& pathCSV, int idSesion);
    bool setObservaciones(std::string const& observaciones, int idSesion);
    // The session's stored observations ("" when none were written); none when the
    // database cannot be read or holds no such session.
    std::optional<std::string> selectObservaciones(int idSesion);
    bool setFinalizado(int idSesion);

    // Every session of the patient that holds a stored run, in id order, each with its
    // runs by exercise id and in stored order within an exercise: the patient's course.
    std::vector<PatientSession> selectHistory(int idUser);
    // The arm the clinician marked as the patient's affected one, "D" or "I", kept in a
    // table of its own beside the patient; "" when none is marked, none when it cannot be
    // read. "" clears the mark.
    std::optional<std::string> selectAffectedArm(int idUser);
    bool setAffectedArm(int idUser, std::string const& brazo);

    // Stores the run, and its touch log and quality figures when given, in one
    // transaction; the new row's rowid, or 0 (logged) when nothing was stored.
    long long createEjercicio(Ejercicio const& ejer, int actualizado, TouchLog const* log = nullptr);
    // createEjercicio through writeInBackground, so that no frame waits for the disk;
    // with finishSession the run's session is marked finished in the same transaction, as
    // setFinalizado does, and the run is stored even when the mark fails. done gets the new
    // row's rowid, or 0 (logged) when nothing was stored, and whether the session was
    // marked. False, logged, when nothing can be written now; done is then never called.
    bool createEjercicioInBackground(Ejercicio ejer, int actualizado, std::shared_ptr<TouchLog const> log,
        bool finishSession, std::function<void(long long run, bool sessionFinished)> done);
    // A stored run's touches in the order they happened (empty for a run without a log);
    // none, logged, when they cannot be read, so that an export never passes a part for
    // the whole.
    std::optional<std::vector<TouchSample>> selectTouchLog(long long run);
    // The quality figures of the session's runs that have them, by the runs' rowids;
    // none, logged, when they cannot be read.
    std::optional<std::map<long long, RunQuality>> selectRunQuality(int idSesion);
    bool deleteEjercicios(int idSesion, int idEjercicio);
    // One saved run of the session, by its rowid, with its touch log; false (logged) when
    // the session holds no such run or it cannot be deleted.
    bool deleteEjercicio(int idSesion, long long rowid);
    std::vector<Ejercicio> selectEjercicio(int idSesion, int idEjercicio);
    std::vector<Ejercicio> selectEjercicio(int idSesion);

    // Safe to call more than once; the destructor calls it too.
    void close();

    static constexpr int dbVersion = EsquemaBBDD::dbVersion;
    // Where the database of a data folder lives.
    static std::string pathIn(std::string const& dataFolder) { return dataFolder + "/dudodacionManos.db"; }

private:
    struct PatientFields {
        std::string nombre;
        std::string fechaNacimiento;
        int sexo { 0 };
        std::string patologia;
        std::string observaciones;
        std::string fecha;
        int activo { 1 };
        int actualizado { 0 };
    };
    struct PatientWritten {
        // The patient's id; -1 when nothing was stored.
        int idUser { -1 };
        WriteFailure failure { WriteFailure::None };
        bool duplicateIsDeleted { false };
    };
    // The patient write on any connection, with its look-alike name check; idUser -1 stores
    // a new patient. The caller holds the write transaction. Throws SQLite's exceptions.
    static PatientWritten writePatient(
        SQLite::Database& db, CleanNames& names, PatientFields const& fields, int idUser);
    // The same on this connection, in a transaction of its own.
    PatientWritten writePatientHere(PatientFields const& fields, int idUser);
    // The failure a patient write that threw reports.
    static WriteFailure writeFailureOf(std::exception const& e);
    void open();
    // Runs the deferred check here; false, with the file closed as damaged or left
    // unchecked for a busy file, when it did not pass.
    bool checkIntegrityNow();
    // The writes that opening makes once the file is known sound.
    void finishOpening();
    SQLite::Database* writeConnection(char const* operation);
    void markDamaged(std::string const& reason);
    // Sessions with stored runs that a crash kept from being marked finished.
    void finishInterruptedSessions();
    void noteFailure(char const* operation, std::exception const& e);
    // The run's row, and its touch log when given; its rowid. Throws on database failures;
    // the caller holds the transaction.
    static long long insertRun(
        SQLite::Database& db, Ejercicio const& ejer, int actualizado, TouchLog const* log);
    // Throws on database failures.
    static bool isRecentlyDeleted(SQLite::Database& db, int idUser);
    // Every row of the patient, its sessions and their runs, and its side rows. Throws on
    // database failures; the caller holds the transaction.
    static void removePatientRows(SQLite::Database& db, int idUser);
    void noteWriteFailure(char const* operation, std::exception const& e);
    SQLite::Database* connection(char const* operation);
    // Keep the patient index, and the keys stored for it, in step with a patient write.
    void indexPut(int idUser, std::string const& nombre, bool onlyIfListed);
    void indexRemove(int idUser);
    // The patient's place in the list, and in the list being made on the worker.
    void listPut(PatientIndex::Entry entry, bool onlyIfListed);
    // This connection's count of the changes other connections made; -1 when it cannot be
    // read now. It does not wait for another program's lock.
    int64_t dataVersion();
    // A patient the worker stored joins the list as this connection's own writes do.
    void listWrittenPatient(PatientIndex::Entry entry, bool onlyIfListed, bool listCurrent);
    // After the worker wrote into the file (a patient, or the list's keys and copy), the
    // list takes this connection's count of changes as its own, and the worker compares the
    // patient table with the list: anything else that changed the patients in the meantime
    // makes the list be read again.
    void takeFileVersion();
    // Sends the making of the list from the patient table to the worker; with copyFirst,
    // the stored copy is tried first there.
    void buildIndexInBackground(int64_t dataVersion, bool copyFirst);

    std::string m_path;
    int m_busyTimeoutMs { defaultBusyTimeoutMs };
    Check m_check { Check::AtOpen };
    bool m_integrityPending { false };
    OpenState m_state { OpenState::Unreadable };
    std::string m_damagedCopy;
    std::string m_damageFound;
    WriteFailure m_lastWriteFailure { WriteFailure::None };
    bool m_duplicateIsDeleted { false };
    std::unique_ptr<SQLite::Database> m_db;
    PatientIndex m_index;
    bool m_indexLoaded { false };
    // This program changed the list since it was read: the copy kept for the next start
    // is stored again when the file is closed.
    bool m_indexChanged { false };
    int64_t m_indexDataVersion { -1 };
    // The fingerprint of the list's patients, made when first needed and kept in step with
    // every change of the list after.
    std::optional<PatientListCopy::Fingerprint> m_indexPrint;
    bool m_indexBusy { false };
    BackgroundRunner m_runner;
    size_t m_backgroundFrom { 10000 };
    bool m_indexBuilding { false };
    bool m_indexBuildFromCopy { false };
    // Grows at every close, so that a list made for a file since closed is dropped.
    uint64_t m_indexBuild { 0 };
    // This program's patient writes while the worker makes the list, put into the list it
    // hands back.
    struct PatientWrite {
        int idUser;
        std::string nombre;
        bool removed;
        bool onlyIfListed;
    };
    std::vector<PatientWrite> m_writesWhileBuilding;
    int m_backgroundWrites { 0 };
    CleanNames m_cleanNames;
    // The worker's own connection to the file and the names read on it, used by one job
    // at a time; dropped at close, and closed with the last job that holds it.
    struct Worker;
    std::shared_ptr<Worker> m_worker;
};
