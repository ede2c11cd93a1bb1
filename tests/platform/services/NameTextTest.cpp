/*
 * Checks that names which look the same on screen are stored as the same text. Unusual blanks and
 * line breaks become plain blanks, blanks at the ends go, invisible characters vanish without
 * leaving a gap, and separate accents join their letter. Case and visible punctuation stay as
 * typed.
 */
#include "platform/services/NameText.h"

#include <gtest/gtest.h>

using Platform::NameText;

TEST(NameText, NamesThatShowAlikeBecomeTheSameText)
{
    struct Case {
        char const* what;
        std::string typed;
        std::string stored;
    };
    Case const cases[] = {
        { "plain", "Ana López", "Ana López" },
        { "blanks at both ends", "  Ana López \t", "Ana López" },
        { "a no-break space inside and at the end", "Ana\u00a0López\u00a0", "Ana López" },
        { "a separate combining accent", "Ana Lo\u0301pez", "Ana López" },
        { "zero-width space and joiners", "\u200bAna\u200d L\u200cópez\ufeff", "Ana López" },
        { "a right-to-left override", "\u202emartina\u202c", "martina" },
        { "bidirectional isolates and marks", "\u2067Ana\u2069\u200f", "Ana" },
        { "a soft hyphen", "Lo\u00adpez", "Lopez" },
        { "a line break inside", "Ana\nLópez", "Ana López" },
        { "letter case is kept", "ANA lópez", "ANA lópez" },
        { "an apostrophe is kept", "O'Neill", "O'Neill" },
        { "Greek", "Αλέξανδρος", "Αλέξανδρος" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(NameText::clean(c.typed), c.stored) << c.what;
}

TEST(NameText, NothingVisibleGivesAnEmptyName)
{
    // The last entry mixes an override, a joiner and two kinds of blank, so trimming must still
    // work once the invisible characters are gone.
    for (std::string blank : { "", "   ", "\u200b", "\u00a0", "\u202e\u200d\u00a0 " })
        EXPECT_EQ(NameText::clean(blank), "");
}
