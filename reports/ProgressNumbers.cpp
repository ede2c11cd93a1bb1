#include "reports/ProgressNumbers.h"

#include "platform/services/Numbers.h"

#include <cmath>

using Platform::Numbers;

std::string ProgressNumbers::value(std::optional<float> v)
{
    return v && std::isfinite(*v) ? Numbers::formatFloat(*v) : "-";
}

std::string ProgressNumbers::change(std::optional<float> v)
{
    if (!v || !std::isfinite(*v))
        return "-";
    return (*v > 0 ? "+" : "") + Numbers::formatFloat(*v);
}

std::string ProgressNumbers::percent(std::optional<float> v)
{
    if (!v || !std::isfinite(*v))
        return "-";
    std::string text = Numbers::formatFixed(*v, 1);
    // A change that rounds to nothing has no sign.
    if (text == "-0.0")
        text = "0.0";
    return (*v > 0 && text != "0.0" ? "+" : "") + text + " %";
}
