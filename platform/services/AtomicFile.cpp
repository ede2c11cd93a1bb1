#include "platform/services/AtomicFile.h"

#include "platform/services/Log.h"

#include <QSaveFile>

namespace Platform {

bool AtomicFile::write(std::string const& path, std::string_view bytes)
{
    return writeWith(path, [bytes](QIODevice& device) {
        auto remaining = bytes;
        while (!remaining.empty()) {
            auto written = device.write(remaining.data(), static_cast<qint64>(remaining.size()));
            if (written <= 0)
                return false;
            remaining.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    });
}

bool AtomicFile::writeWith(std::string const& path, std::function<bool(QIODevice&)> const& writer)
{
    QSaveFile file(QString::fromStdString(path));
    // Without this, QSaveFile falls back to writing the final file in place when the
    // folder forbids a temporary, which is exactly the half-written file to avoid.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::line("AtomicFile: cannot write " + path + ": " + file.errorString().toStdString());
        return false;
    }
    bool filled = writer(file);
    if (!filled || file.error() != QFileDevice::NoError) {
        auto reason = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                           : std::string("the writer gave up");
        file.cancelWriting();
        Log::line("AtomicFile: cannot write " + path + ": " + reason);
        return false;
    }
    // commit() flushes to disk (fsync) before renaming into place and removes the
    // temporary when any of it fails.
    if (!file.commit()) {
        Log::line("AtomicFile: cannot write " + path + ": " + file.errorString().toStdString());
        return false;
    }
    return true;
}

} // namespace Platform
