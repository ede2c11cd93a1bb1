#pragma once

#include "platform/services/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Fuzz {

inline std::string_view text(uint8_t const* data, std::size_t size)
{
    return { reinterpret_cast<char const*>(data), size };
}

// A folder of this process's own, made once and emptied by nobody: every input of a
// run reuses it, and the fuzz script removes it afterwards.
inline std::filesystem::path const& folder()
{
    static std::filesystem::path const made = [] {
        auto path = std::filesystem::temp_directory_path()
            / ("marevo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return made;
}

inline void writeFile(std::filesystem::path const& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The log would print every rejected input; it keeps the lines in memory only.
inline void quietLog()
{
    static bool const done = [] {
        Platform::Log::setQuiet(true);
        return true;
    }();
    (void)done;
}

// Splits the input at line feeds into at most `limit` parts.
inline std::vector<std::string> lines(std::string_view all, std::size_t limit)
{
    std::vector<std::string> parts;
    while (parts.size() < limit) {
        auto end = all.find('\n');
        parts.emplace_back(all.substr(0, end));
        if (end == std::string_view::npos)
            break;
        all.remove_prefix(end + 1);
    }
    return parts;
}

} // namespace Fuzz
