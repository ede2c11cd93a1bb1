/*
 * Asks the file system what a path names without opening it, and puts a refusal into words; on
 * success `reason` is left as it was.
 */
#include "platform/services/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Platform {

bool RegularFile::check(std::string const& path, std::string& reason)
{
    struct stat info {};
    if (path.empty()) {
        reason = "no file was named";
        return false;
    }
    // stat() follows links, so a link to a file passes and a link whose target is gone counts as
    // no such file.
    if (::stat(path.c_str(), &info) != 0) {
        reason = errno == ENOENT ? std::string("there is no such file") : std::string(std::strerror(errno));
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    if (S_ISDIR(info.st_mode))
        reason = "it is a folder, not a file";
    else if (S_ISFIFO(info.st_mode))
        reason = "it is a FIFO, not a file";
    else if (S_ISSOCK(info.st_mode))
        reason = "it is a socket, not a file";
    else
        reason = "it is a device, not a file";
    return false;
}

} // namespace Platform
