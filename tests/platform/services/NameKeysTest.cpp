/*
 * Checks the two texts derived from a name. Sort keys, compared byte by byte, must give the same
 * order as the region comparer. Search forms drop case, accents and invisible characters, yet must
 * still find whatever a plain lower case search finds.
 */
#include "platform/services/NameKeys.h"

#include "platform/services/RegionComparer.h"

#include <gtest/gtest.h>

using Platform::NameKeys;
using Platform::RegionComparer;

namespace {

// Two comparisons may return different numbers for the same order, so only -1, 0 or 1 is compared.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

TEST(NameKeys, KeysOrderNamesExactlyAsTheComparerDoes)
{
    // Case, accents, punctuation, other scripts, decomposed accents, look-alike blanks.
    std::vector<std::string> const names { "Ana", "ana", "ANA", "Ána", "Ana María", "Ana-María", "Anabel",
        "DANIEL", "daniel", "Élodie", "Elodie", "O'Neill", "ONeill", "Óscar", "Oscar", "Ñoño", "Nono", "Zoë",
        "Zoe", "Łukasz", "Lukasz", "Straße", "Strasse", "Пётр", "Петр", "Αλέξης", "Jose\u0301", "José",
        "ana\u00a0maría", "10 Ana", "2 Ana", "", " Ana", "李明", "محمد" };
    RegionComparer comparer;
    // Each name meets every name, itself included, and each pair is tried both ways round. This
    // also covers names the comparer holds equal.
    for (auto const& a : names) {
        auto keyA = NameKeys::sortKey(a);
        for (auto const& b : names) {
            auto keyB = NameKeys::sortKey(b);
            EXPECT_EQ(sign(keyA.compare(keyB)), sign(comparer.compare(a, b))) << a << " / " << b;
        }
    }
}

TEST(NameKeys, SearchFormsDropCaseAndAccents)
{
    struct Caso {
        char const* text;
        char const* form;
    };
    // Ł, ø and ß do not decompose in Unicode, so removing combining marks would not be enough to
    // reach these forms. The capital sigma at the end of the Greek word gives σ, not the final ς.
    Caso const casos[] = {
        { "José", "jose" },
        { "JOSÉ", "jose" },
        { "Jose\u0301", "jose" },
        { "Ángel Núñez", "angel nunez" },
        { "Łódź", "lodz" },
        { "Straße", "strasse" },
        { "Søren", "soren" },
        { "Пётр", "петр" },
        { "ΟΔΥΣΣΕΑΣ", "οδυσσεασ" },
        { "O'Neill", "o'neill" },
        { "Ana\u00a0López", "ana lopez" },
        { "Ana\u200b López\u200e", "ana lopez" },
        { "", "" },
    };
    for (auto const& c : casos)
        EXPECT_EQ(NameKeys::searchForm(c.text), c.form) << c.text;
}

TEST(NameKeys, EverySearchThatACaseBlindSearchMatchesStillMatches)
{
    // Pairs where the name in lower case contains the search in lower case.
    struct Caso {
        char const* name;
        char const* search;
    };
    // The search "ας" ends in a final sigma while the form of the name ends in σ, so both have to
    // fold to the same letter.
    Caso const casos[] = {
        { "José García", "sé g" },
        { "JOSÉ", "josé" },
        { "María", "í" },
        { "Jose\u0301", "e\u0301" },
        { "ΟΔΥΣΣΕΑΣ", "ας" },
        { "ΟΔΥΣΣΕΑΣ", "σσ" },
        { "İpek", "i̇" },
        { "Ana", "" },
        { "Ærø", "ærø" },
        { "Ana\u00a0López", "a\u00a0l" },
        { "Ana\u200bLópez", "\u200b" },
    };
    for (auto const& c : casos) {
        // Proves first that the pair really matches in lower case; a pair that did not would say
        // nothing about the search form.
        ASSERT_NE(RegionComparer::toLower(c.name).find(RegionComparer::toLower(c.search)), std::string::npos)
            << c.name << " / " << c.search;
        EXPECT_NE(NameKeys::searchForm(c.name).find(NameKeys::searchForm(c.search)), std::string::npos)
            << c.name << " / " << c.search;
    }
}
