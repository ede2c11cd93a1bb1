#include "platform/services/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace Platform {

namespace {

constexpr std::string_view nanText = "NaN";
constexpr std::string_view infinityText = "Infinity";
constexpr std::string_view negativeInfinityText = "-Infinity";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The grammar of a decimal number: [-]digits[.digits][(e|E)[+|-]digits], with at least
// one digit before the exponent. from_chars alone would also take "inf" and "nan".
bool isDecimalForm(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == text.size();
}

} // namespace

std::string Numbers::formatFloat(float value)
{
    if (std::isnan(value))
        return std::string(nanText);
    if (std::isinf(value))
        return std::string(value < 0 ? negativeInfinityText : infinityText);
    // A negative zero (a rounded -0.04, say) reads as a plain 0 on a report.
    if (value == 0.0f)
        return "0";

    // to_chars with a precision behaves like printf("%.7g") under the "C" locale:
    // rounding to seven digits, the switch to exponent form below 1E-04 and from 1E+07,
    // trailing zeros dropped and an exponent of at least two digits.
    std::array<char, 32> buffer {};
    auto [end, ec]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    if (ec != std::errc())
        return "0";
    std::string text(buffer.data(), end);
    for (auto& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

std::string Numbers::formatInt(long long value)
{
    std::array<char, 24> buffer {};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

namespace {

// A number written out in plain decimals ("-1.35"), rounded half away from zero to
// `decimals` decimals by hand.
std::string roundPlain(std::string const& plain, int decimals)
{
    bool negative = !plain.empty() && plain.front() == '-';
    std::string digits = plain.substr(negative ? 1 : 0);
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    fraction.resize(std::max(fraction.size(), static_cast<size_t>(decimals) + 1), '0');
    std::string kept = whole + fraction.substr(0, decimals);
    if (fraction[decimals] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    size_t wholeDigits = kept.size() - decimals;
    std::string text = kept.substr(0, wholeDigits);
    if (decimals > 0)
        text += "." + kept.substr(wholeDigits);
    bool zero = kept.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + text : text;
}

} // namespace

std::string Numbers::formatFixed(float value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return formatFloat(value);
    decimals = std::clamp(decimals, 0, 9);
    // Far more digits than asked are the float's exact value for the digits that
    // decide the rounding, which is then done by hand (to_chars alone would round
    // half to even).
    std::array<char, 512> buffer {};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
        std::chars_format::fixed, decimals + 60);
    if (ec != std::errc())
        return formatFloat(value);
    return roundPlain(std::string(buffer.data(), end), decimals);
}

std::string Numbers::formatShown(float value, int decimals)
{
    std::string general = formatFloat(value);
    if (general.find_first_not_of("-0123456789.") != std::string::npos)
        return formatFixed(value, decimals);
    return roundPlain(general, std::clamp(decimals, 0, 9));
}

std::optional<float> Numbers::parseFloat(std::string_view text)
{
    if (text == nanText)
        return std::nanf("");
    if (text == infinityText)
        return HUGE_VALF;
    if (text == negativeInfinityText)
        return -HUGE_VALF;
    if (!isDecimalForm(text))
        return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> Numbers::parseInt(std::string_view text)
{
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace Platform
