#pragma once

#include <string>

namespace Platform {

// A path that is about to be opened for reading. Opening a FIFO, a device or a socket
// can wait forever for a writer, and a folder is no file, so a stored or typed path is
// checked before it is opened.
class RegularFile {
public:
    // True when the path names a regular file (a link to one counts). Otherwise false
    // and `reason` says what it is instead: "there is no such file", "it is a folder",
    // "it is a FIFO, not a file" and so on.
    static bool check(std::string const& path, std::string& reason);
};

} // namespace Platform
