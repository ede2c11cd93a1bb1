/*
 * Gives tests a throwaway folder with a random name, and reads and writes whole files in binary
 * mode.
 */
#include "support/TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

namespace Testing {

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("marevo-test-" + std::to_string(rd()));
        // False means that the name is taken, so another is drawn; other errors throw.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            break;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Restores rights a test may have removed, without which the folder could not be emptied.
    std::filesystem::permissions(
        m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(std::string const& path, std::string const& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

} // namespace Testing
