// Writes that AccessBBDD sends to the worker thread, each on a connection of its own, so
// that no frame waits for the disk.
#include "core/AccessBBDD.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>
#include <memory>
#include <sqlite3.h>

bool AccessBBDD::writeInBackground(
    char const* operation, OwnConnectionWrite write, std::function<void(bool)> done)
{
    MV_ASSERT(write, "AccessBBDD::writeInBackground: pass the write to make");
    if (!connection(operation))
        return false;
    struct Outcome {
        bool committed { false };
        // The deferred check's finding, when it ran first.
        std::string finding;
        std::string damage;
    };
    auto outcome = std::make_shared<Outcome>();
    auto work = [outcome, checkFirst = m_integrityPending, path = m_path, busyTimeoutMs = m_busyTimeoutMs,
                    op = std::string(operation), write = std::move(write)] {
        // Nothing is written into the file before its check has passed.
        if (checkFirst) {
            outcome->finding = checkIntegrity(path, busyTimeoutMs);
            if (outcome->finding != "ok") {
                Platform::Log::line(
                    "AccessBBDD " + op + ": the file's integrity check has not passed; nothing is written");
                return;
            }
        }
        try {
            SQLite::Database own(path, SQLite::OPEN_READWRITE, busyTimeoutMs);
            SQLite::Transaction transaction(own);
            write(own);
            transaction.commit();
            outcome->committed = true;
        } catch (std::exception const& e) {
            Platform::Log::line("AccessBBDD " + op + ": " + e.what());
            auto const* sqlite = dynamic_cast<SQLite::Exception const*>(&e);
            int code = sqlite ? sqlite->getErrorCode() : SQLITE_OK;
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
                outcome->damage = op + ": " + e.what();
        }
    };
    auto finish = [this, outcome, done = std::move(done)] {
        --m_backgroundWrites;
        if (!outcome->finding.empty())
            integrityChecked(outcome->finding);
        // Handled as damage met on this connection: the file is closed as damaged, copied
        // aside, before anything else reads it.
        if (!outcome->damage.empty() && m_db && m_damageFound.empty())
            m_damageFound = outcome->damage;
        applyFoundDamage();
        if (done)
            done(outcome->committed);
    };
    ++m_backgroundWrites;
    if (m_runner) {
        m_runner(std::move(work), std::move(finish));
    } else {
        work();
        finish();
    }
    return true;
}
