#pragma once

#include "platform/services/Clock.h"

#include <optional>
#include <string>

// A patient's age in whole years, from the birth date as the patient form stores it:
// day, month and year separated by "/".
class PatientAge {
public:
    // The whole years from the birth date to the day of `hoy`. Someone born on 29 February
    // has a birthday on 28 February in years without that day. None when the text is not
    // three numbers forming a real date, or when that date lies after `hoy`.
    static std::optional<int> enAnos(
        std::string const& fechaNacimiento, Platform::Clock::LocalDateTime const& hoy);
};
