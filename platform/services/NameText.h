#pragma once

#include <string>
#include <string_view>

namespace Platform {

// A typed name as it is stored and compared: two names that show alike on the screen
// come out as the same text.
class NameText {
public:
    // Invisible format characters (zero-width spaces and joiners, bidirectional
    // controls, the byte-order mark, the soft hyphen) and control characters removed,
    // every kind of blank (the no-break space included) made a plain blank, composed
    // to Unicode NFC, and trimmed at both ends. Empty when nothing visible is left.
    static std::string clean(std::string_view typed);
    // The same for a text of several lines (observations): each line cleaned, the line
    // breaks kept.
    static std::string cleanLines(std::string_view typed);
};

} // namespace Platform
