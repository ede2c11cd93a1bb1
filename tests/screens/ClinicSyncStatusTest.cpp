/*
 * Checks the line that tells how the last clinic sync went, and the one that reports a renamed
 * patient. Each case pairs a status with a dictionary text, and a fixed current time makes the
 * ages exact.
 */
#include "screens/ClinicSyncStatus.h"

#include <gtest/gtest.h>

using Outcome = ClinicSync::Outcome;

TEST(ClinicSyncStatus, ThePatientListSaysHowTheLastSyncWentInEitherLanguage)
{
    constexpr int64_t now = 1'800'000'000'000;
    // The parts are found by position: 0 minutes, 1 just now, 2 unreachable, 3 password, 8
    // syncing, 10 not synced yet and 12 hours. The empty parts between them keep those positions.
    std::string const english = "Synced {0} min ago;Synced just now;Clinic server unreachable: {0} sessions waiting;"
                                "Clinic server refused the password: {0} sessions waiting;;;;;Syncing;;Not synced "
                                "yet: {0} sessions waiting;;Synced {0} h ago";
    std::string const spanish = "Sincronizado hace {0} min;Sincronizado ahora mismo;Servidor de la clínica "
                                "inalcanzable: {0} sesiones en espera";
    struct Case {
        ClinicSync::Status status;
        bool syncing;
        // A reference, so the dictionary texts must outlive the cases.
        std::string const& texts;
        std::string expected;
    };
    auto synced = [](int64_t msAgo) {
        ClinicSync::Status s;
        s.everSynced = true;
        s.lastSuccessMs = now - msAgo;
        return s;
    };
    // everSynced is set so that the failure is reported and not "Not synced yet". The reason in
    // lastFailure appears in no expected line.
    auto failed = [](Outcome o, int waiting) {
        ClinicSync::Status s;
        s.everSynced = true;
        s.lastOutcome = o;
        s.lastFailure = "why";
        s.sessionsWaiting = waiting;
        return s;
    };
    // Unreachable and Dropped share one wording, and a sync in progress goes before the result of
    // the last one.
    Case const cases[] = {
        // 2 min 59 s ago reads as 2 minutes; under a minute as just now.
        { synced(179'000), false, english, "Synced 2 min ago" },
        { synced(59'000), false, english, "Synced just now" },
        { synced(3 * 3'600'000 + 5), false, english, "Synced 3 h ago" },
        { failed(Outcome::Unreachable, 3), false, english, "Clinic server unreachable: 3 sessions waiting" },
        { failed(Outcome::Dropped, 1), false, english, "Clinic server unreachable: 1 sessions waiting" },
        { failed(Outcome::Password, 2), false, english, "Clinic server refused the password: 2 sessions waiting" },
        { failed(Outcome::Unreachable, 3), false, spanish, "Servidor de la clínica inalcanzable: 3 sesiones en espera" },
        { synced(120'000), false, spanish, "Sincronizado hace 2 min" },
        { ClinicSync::Status {}, false, english, "Not synced yet: 0 sessions waiting" },
        { synced(0), true, english, "Syncing" },
        // A part the dictionary lacks falls back to the English text.
        { failed(Outcome::NewerSchema, 4), false, english,
            "Clinic server is newer than this program: update Marevo (4 sessions waiting)" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(ClinicSyncStatus::statusLine(c.status, now, c.syncing, c.texts), c.expected) << c.expected;
    // The dictionary text above has no part for this sentence, so the built-in English is
    // expected.
    EXPECT_EQ(ClinicSyncStatus::renameLine({ "Ana", "Ana (2)" }, english),
        "Two patients were named \"Ana\": the second is now \"Ana (2)\"");
}
