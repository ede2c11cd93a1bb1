#include "platform/services/FileNames.h"

#include <string_view>

namespace Platform {

std::string FileNames::safePart(std::string text)
{
    constexpr std::string_view forbidden = "/\\;:*?\"<>|";
    for (auto& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || forbidden.find(c) != std::string_view::npos)
            c = '_';
    }
    return text;
}

std::string FileNames::fitName(std::string const& namePart, std::size_t maxBytes)
{
    if (namePart.size() <= maxBytes)
        return namePart;
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character that
    // would be cut, and cut before it.
    while (end > 0 && (static_cast<unsigned char>(namePart[end]) & 0xC0) == 0x80)
        --end;
    return namePart.substr(0, end);
}

} // namespace Platform
