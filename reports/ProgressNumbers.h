#pragma once

#include <optional>
#include <string>

// How the progress across sessions writes its numbers, the same on the screen and in the
// report: values as the session results write means, changes with their sign, and
// percentages to one decimal; "-" where there is no number.
class ProgressNumbers {
public:
    static std::string value(std::optional<float> v);
    static std::string change(std::optional<float> v);
    static std::string percent(std::optional<float> v);
};
