#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Small text operations on UTF-8 strings that the screens share.
class Text {
public:
    // Splits at every separator and keeps empty parts: "a;;b;" gives "a", "", "b", "".
    static std::vector<std::string> split(std::string_view text, char separator);
    // Part k of split text, or "" when there is no such part.
    static std::string piece(std::vector<std::string> const& parts, int k);
    // Part index of the split text, or "" when there is no such part.
    static std::string part(std::string_view text, char separator, int index);
    static std::string replaceAll(std::string text, std::string_view from, std::string_view to);
    // The first character in upper case by the rules of the current locale, so that an
    // accented letter such as "á" becomes "Á".
    static std::string capitalizeFirst(std::string const& text);
};

} // namespace Platform
