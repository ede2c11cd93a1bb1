#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Numbers as the system writes and reads them in results strings, files and screens:
// "." as decimal point and no grouping, whatever the host locale says.
class Numbers {
public:
    // Seven significant digits in general form: 0.2, 12, 0.3333333, 1E-05, 1.234568E+07.
    static std::string formatFloat(float value);
    static std::string formatInt(long long value);
    // A fixed number of decimals ("f0", "F1", "F2" on labels): the exact value rounded
    // half away from zero, so 2.5 gives "3" and 0.125 gives "0.13". A result that rounds
    // to zero is written without a sign.
    static std::string formatFixed(float value, int decimals);
    // A value shown with fewer digits than the files keep: the seven-digit general form
    // rounded half away from zero, so that a screen agrees with a file a clinician rounds
    // by hand (1.35 in a file shows as 1.4, though the float nearest 1.35 is below it).
    static std::string formatShown(float value, int decimals);

    // Accept exactly the forms written above (plus plain integers and a leading "-");
    // anything else, including surrounding blanks, gives no value.
    static std::optional<float> parseFloat(std::string_view text);
    static std::optional<int> parseInt(std::string_view text);
};

} // namespace Platform
