/*
 * Checks that names are ordered by the rules of a language and not by character codes, first in
 * pairs and then over a list of records, and that lower case works beyond plain ASCII letters.
 */
#include "platform/services/RegionComparer.h"

#include <gtest/gtest.h>

using Platform::RegionComparer;

namespace {
// sort() is given no key function, so the record itself has to supply the name to order by.
struct Named {
    std::string nombre;
};
} // namespace

TEST(RegionComparer, SortsNamesAsAReaderDoesNotByCharacterCodes)
{
    RegionComparer comparer;
    EXPECT_LT(comparer.compare("ana", "DANIEL"), 0) << "by codes 'D' would come before 'a'";
    EXPECT_LT(comparer.compare("Álvaro", "Bea"), 0) << "an accent does not move a name to the end";
    EXPECT_LT(comparer.compare("ana", "Ana"), 0) << "lower case first, as en-US does";
    EXPECT_EQ(comparer.compare("Ana", "Ana"), 0);

    std::vector<Named> patients { { "Pedro" }, { "juan" }, { "DANIEL" }, { "Ana" }, { "Élodie" },
        { "O'Neill" } };
    comparer.sort(patients);
    std::vector<std::string> names;
    for (auto const& p : patients)
        names.push_back(p.nombre);
    EXPECT_EQ(names, (std::vector<std::string> { "Ana", "DANIEL", "Élodie", "juan", "O'Neill", "Pedro" }));
}

TEST(RegionComparer, LowerCaseKeepsAccentsAndOtherAlphabets)
{
    EXPECT_EQ(RegionComparer::toLower("ÁNGEL Núñez"), "ángel núñez");
    EXPECT_EQ(RegionComparer::toLower("Пётр"), "пётр");
}
