/*
 * Pins how numbers are written and read, independent of the host locale. Floats have a general
 * form with up to seven significant digits, a form with fixed decimals rounded from the exact
 * value, and a shown form rounded from the seven digits. Reading is strict: the whole text must be
 * a number in range, otherwise there is no value.
 */
#include "platform/services/Numbers.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Platform::Numbers;

namespace {

struct FloatForm {
    float value;
    char const* text;
};

// The exponent form begins at 1E+07 and below 0.0001: 9999999 and 0.0001 are written plainly,
// 10000000 and 0.00001 are not. 12345678 has eight digits and is rounded to 1.234568E+07. Negative
// zero loses its sign.
FloatForm const floatForms[] = {
    { 0.1f, "0.1" },
    { 3.0f, "3" },
    { 0.2f, "0.2" },
    { 12.0f, "12" },
    { 1.0f / 3.0f, "0.3333333" },
    { 1e-5f, "1E-05" },
    { 12345678.0f, "1.234568E+07" },
    { 1234567.0f, "1234567" },
    { 9999999.0f, "9999999" },
    { 10000000.0f, "1E+07" },
    { -0.25f, "-0.25" },
    { 0.0f, "0" },
    { -0.0f, "0" },
    { 100000.0f, "100000" },
    { 0.0001f, "0.0001" },
    { 0.00012345678f, "0.0001234568" },
    { 2.5e-38f, "2.5E-38" },
    { 3.4e38f, "3.4E+38" },
    { -1.5e-7f, "-1.5E-07" },
    { 0.85f, "0.85" },
};

// Run under more than one locale, with the same expected texts. A failed ASSERT leaves only this
// function, not the test that called it.
void expectFloatForms()
{
    for (auto const& form : floatForms) {
        EXPECT_EQ(Numbers::formatFloat(form.value), form.text) << "value " << form.value;
        auto parsed = Numbers::parseFloat(form.text);
        ASSERT_TRUE(parsed) << form.text;
        // Seven digits do not always give the same float back, but they always give
        // one that is written the same way.
        EXPECT_EQ(Numbers::formatFloat(*parsed), form.text);
    }
    EXPECT_EQ(Numbers::parseFloat("0.85"), 0.85f);
    EXPECT_EQ(Numbers::parseFloat("-1.5"), -1.5f);
}

// Restores the host locale however the test ends.
class LocaleGuard {
public:
    // Passing null only asks for the current locale. The answer is copied because a later
    // setlocale call may overwrite the returned text.
    LocaleGuard()
        : m_saved(std::setlocale(LC_ALL, nullptr))
    {
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

TEST(Numbers, FloatFormsUnderTheClassicLocale)
{
    expectFloatForms();
}

TEST(Numbers, FloatFormsIgnoreAGermanLocale)
{
    LocaleGuard guard;
    bool german = false;
    // Stops at the first name that the system accepts. A refused name returns null and leaves the
    // locale unchanged.
    for (char const* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" })
        german = german || std::setlocale(LC_ALL, name) != nullptr;
    if (!german)
        GTEST_SKIP() << "no German locale on this machine";
    // Without a decimal comma in force the checks below would pass without proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    expectFloatForms();
    EXPECT_FALSE(Numbers::parseFloat("1,5"));
}

TEST(Numbers, NonFiniteAndTinyFloatsRoundTrip)
{
    EXPECT_EQ(Numbers::formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(Numbers::formatFloat(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Numbers::formatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
    // NaN is not equal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(*Numbers::parseFloat("NaN")));
    EXPECT_EQ(*Numbers::parseFloat("-Infinity"), -std::numeric_limits<float>::infinity());

    // The smallest float above zero; reading it must not round to 0 or count as out of range.
    float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(Numbers::formatFloat(tiny), "1.401298E-45");
    EXPECT_EQ(Numbers::parseFloat("1.401298E-45"), tiny);
}

TEST(Numbers, ParseFloatAcceptsOnlyNumbers)
{
    struct Case {
        char const* text;
        std::optional<float> value;
    };
    // "inf" and "nan" are refused although "NaN" and "-Infinity" are read, so the special words
    // must be spelled as they are written. "1e99" is well formed but too large for a float, and
    // gives no value, not infinity.
    Case const cases[] = {
        { "12", 12.0f },
        { "-7", -7.0f },
        { "1E-05", 1e-5f },
        { "1e5", 1e5f },
        { "1.5E+3", 1500.0f },
        { ".5", 0.5f },
        { "5.", 5.0f },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "1,5", std::nullopt },
        { "1.5x", std::nullopt },
        { " 1.5", std::nullopt },
        { "1.5 ", std::nullopt },
        { "+1", std::nullopt },
        { "-", std::nullopt },
        { ".", std::nullopt },
        { "1E", std::nullopt },
        { "1E+", std::nullopt },
        { "1.2.3", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "0x10", std::nullopt },
        { "1e99", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Numbers::parseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, IntegersBothWays)
{
    EXPECT_EQ(Numbers::formatInt(0), "0");
    EXPECT_EQ(Numbers::formatInt(-42), "-42");
    // The lowest value has no positive counterpart in its type, so code that negates first and
    // then writes the digits would overflow.
    EXPECT_EQ(Numbers::formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");

    struct Case {
        char const* text;
        std::optional<int> value;
    };
    // 2147483647 is the largest 32-bit int; one more must give no value and must not wrap round to
    // a negative number.
    Case const cases[] = {
        { "0", 0 },
        { "17", 17 },
        { "-3", -3 },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "", std::nullopt },
        { "+3", std::nullopt },
        { "3.0", std::nullopt },
        { "12a", std::nullopt },
        { " 1", std::nullopt },
        { "-", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Numbers::parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, FixedDecimalsRoundHalfAwayFromZeroOnTheExactValue)
{
    struct Case {
        float value;
        int decimals;
        char const* text;
    };
    // Ties exist only where the float is exact: 0.125 and 1.25 are, so they round away from zero
    // to 0.13 and -1.3.
    Case const cases[] = {
        { 3.49f, 0, "3" },
        { 2.5f, 0, "3" },
        { 0.5f, 0, "1" },
        { 0.49f, 0, "0" },
        { 0.125f, 2, "0.13" }, // an exact tie goes up, not to the even neighbour
        { 0.345f, 2, "0.34" }, // the float lies just below 0.345
        { 9.996f, 2, "10.00" }, // the carry runs through every digit
        { 12.0f, 2, "12.00" },
        { 20.016666f, 2, "20.02" },
        { -1.25f, 1, "-1.3" },
        { -0.3f, 0, "0" }, // no "-0" on a screen
        { 0.0f, 1, "0.0" },
        { 123456.7f, 1, "123456.7" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Numbers::formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    EXPECT_EQ(Numbers::formatFixed(std::numeric_limits<float>::quiet_NaN(), 2), "NaN");
}

TEST(Numbers, ShownValuesRoundTheDigitsTheFilesHold)
{
    struct Case {
        float value;
        int decimals;
        char const* text;
    };
    // Rounding starts from the text of the general form. The float 0.345 lies just below its name,
    // so fixed decimals give 0.34, but its seven digits read "0.345", a tie that goes up to 0.35.
    // For 9.724999 the digits themselves lie below the tie, so it stays at 9.72.
    Case const cases[] = {
        { 0.8999999f, 1, "0.9" }, // the float noise of a mean
        { 9.724999f, 2, "9.72" }, { 1.35f, 1, "1.4" }, // "1.35" in a file: the float itself is just below
        { 0.345f, 2, "0.35" }, { 3.5f, 1, "3.5" }, { 3.0f, 1, "3.0" }, { 7.0f, 0, "7" }, { 9.96f, 1, "10.0" },
        { -0.04f, 1, "0.0" }, { 1e-05f, 2, "0.00" }, // the exponent form is rounded from the float
    };
    for (auto const& c : cases)
        EXPECT_EQ(Numbers::formatShown(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}
