#pragma once

#include <filesystem>
#include <string>

namespace Testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::string file(std::string const& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string readFile(std::string const& path);
void writeFile(std::string const& path, std::string const& content);

} // namespace Testing
