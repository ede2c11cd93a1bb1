#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// Turning outside text (a patient's name) into part of a file name.
class FileNames {
public:
    // Every character that a file system or a shell treats specially ("/", "\", ";", ":",
    // "*", "?", '"', "<", ">", "|") and every control character becomes "_".
    static std::string safePart(std::string text);
    // The longest prefix of namePart that is at most maxBytes long and ends on a UTF-8
    // character boundary, so that a shortened name is still valid text.
    static std::string fitName(std::string const& namePart, std::size_t maxBytes);

    // The longest file name most file systems accept, in bytes.
    static constexpr std::size_t maxFileNameBytes = 255;
};

} // namespace Platform
