#pragma once

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace Platform {

// Writes a whole file or nothing: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the final name. A reader, or a program
// that is killed half-way, finds either the old file or the whole new one. On a failure
// the temporary is removed, a log line names the path and the reason, and false comes back.
class AtomicFile {
public:
    static bool write(std::string const& path, std::string_view bytes);
    // For code that writes through Qt (images, PDF): the writer fills the device and
    // returns false to abandon the file.
    static bool writeWith(std::string const& path, std::function<bool(QIODevice&)> const& writer);

    // A program killed half way leaves its temporary behind; the next start removes
    // those of the folder and of its subfolders (pictures, reports, exports) that are
    // older than minimumAgeSeconds (a second copy of the program may be writing one right
    // now). Subfolders reached through a link are left alone. Returns how many there were.
    static int removeLeftovers(std::string const& folder, int minimumAgeSeconds = 60);

    // Why the last write of the calling thread failed, in words a notice can show: "the
    // disk is full", "the folder is read-only", or the system's own reason. Empty after a
    // write that worked.
    static std::string lastFailure();
    // The two failures a clinician can mend, as lastFailure() words them, so that a screen
    // can say them in its own language.
    static constexpr char const* diskFull = "the disk is full";
    static constexpr char const* folderReadOnly = "the folder is read-only";

    // The points between the calls that make a file, for tests that stop the program
    // at each of them and look at what a crash there leaves.
    enum class Step {
        Created, // the temporary exists, empty
        PartWritten, // write(): the first half of the bytes is in the temporary
        Written,
        Flushed,
        Synced,
        Renamed,
    };
    static void setStepObserver(std::function<void(Step)> observer);
};

} // namespace Platform
