#include "screens/RecentlyDeleted.h"

#include <gtest/gtest.h>

namespace {

// The scene's texts, in the order of its dictionary entry; only the pieces of a row's
// second line matter here.
std::string const textos
    = "t;e;r;b;Deleted on {0};{0} days left;1 day left;{0} sessions;1 session;No sessions";

// 5 March 2026 at noon UTC: the same day in every time zone from UTC-11 to UTC+11.
int64_t constexpr borradoMs = 1772712000000;
int64_t constexpr hora = 60LL * 60 * 1000;
int64_t constexpr dia = 24 * hora;

} // namespace

TEST(RecentlyDeleted, ARowSaysWhenThePatientWentHowManyWholeDaysAreLeftAndItsSessions)
{
    struct Case {
        std::optional<int64_t> borrado;
        int64_t ahora;
        int sesiones;
        char const* linea;
    };
    Case const cases[] = {
        // 30 days less 5 exactly: 25 left.
        { borradoMs, borradoMs + 5 * dia, 1, "Deleted on 05/03/2026 \u00b7 25 days left \u00b7 1 session" },
        // 24 days and 23 hours are left: a day begun counts whole, 25.
        { borradoMs, borradoMs + 5 * dia + hora, 3,
            "Deleted on 05/03/2026 \u00b7 25 days left \u00b7 3 sessions" },
        // Half a day left, and past its time but not yet purged: the last day either way.
        { borradoMs, borradoMs + 29 * dia + 12 * hora, 0,
            "Deleted on 05/03/2026 \u00b7 1 day left \u00b7 No sessions" },
        { borradoMs, borradoMs + 31 * dia, 1, "Deleted on 05/03/2026 \u00b7 1 day left \u00b7 1 session" },
        // Made inactive before the moment was kept: no date, and its 30 days from now.
        { std::nullopt, borradoMs, 2, "30 days left \u00b7 2 sessions" },
    };
    for (auto const& c : cases) {
        AccessBBDD::DeletedPatient p;
        p.idUser = 7;
        p.nombre = "Luis G\u00f3mez";
        p.deletedAtMs = c.borrado;
        p.sesiones = c.sesiones;
        EXPECT_EQ(RecentlyDeleted::detalle(p, c.ahora, textos), c.linea);
    }
}
