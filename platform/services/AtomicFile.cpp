#include "platform/services/AtomicFile.h"

#include "platform/services/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr char const* temporaryPrefix = ".marevo-";
constexpr char const* temporarySuffix = ".part";

std::function<void(AtomicFile::Step)>& observer()
{
    static std::function<void(AtomicFile::Step)> stepObserver;
    return stepObserver;
}

void reached(AtomicFile::Step step)
{
    if (observer())
        observer()(step);
}

thread_local std::string lastFailureText;

// A full disk and a read-only folder are what a clinician can mend, so they are named as
// such; the error number of the failed call says which, and where it is lost on the way
// (a write through Qt), the folder's file system does.
std::string causeOf(int error, QString const& folder, std::string const& reason)
{
    if (error == ENOSPC || error == EDQUOT)
        return AtomicFile::diskFull;
    if (error == EROFS || error == EACCES || error == EPERM)
        return AtomicFile::folderReadOnly;
    struct statvfs disk { };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return AtomicFile::folderReadOnly;
        if (disk.f_bavail == 0)
            return AtomicFile::diskFull;
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return AtomicFile::folderReadOnly;
    return reason;
}

bool fail(std::string const& path, std::string const& reason, int error = 0)
{
    lastFailureText = causeOf(error, QFileInfo(QString::fromStdString(path)).absolutePath(), reason);
    Log::line("AtomicFile: cannot write " + path + ": " + lastFailureText
        + (lastFailureText == reason ? std::string() : " (" + reason + ")"));
    return false;
}

// The rename is only kept through a power cut once the folder itself is on the disk.
void syncFolder(QString const& folder)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::write(std::string const& path, std::string_view bytes)
{
    auto put = [](QIODevice& device, std::string_view part) {
        while (!part.empty()) {
            auto written = device.write(part.data(), static_cast<qint64>(part.size()));
            if (written <= 0)
                return false;
            part.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    };
    return writeWith(path, [bytes, &put](QIODevice& device) {
        auto half = bytes.size() / 2;
        if (!put(device, bytes.substr(0, half)))
            return false;
        reached(Step::PartWritten);
        return put(device, bytes.substr(half));
    });
}

bool AtomicFile::writeWith(std::string const& path, std::function<bool(QIODevice&)> const& writer)
{
    lastFailureText.clear();
    auto target = QString::fromStdString(path);
    auto folder = QFileInfo(target).absolutePath();
    // The temporary has a short name of its own: a final name that uses the whole
    // length a file system allows leaves no room for a suffix after it.
    QTemporaryFile temporary(folder + "/" + QString::fromLatin1(temporaryPrefix) + "XXXXXX"
        + QString::fromLatin1(temporarySuffix));
    temporary.setAutoRemove(true);
    errno = 0;
    if (!temporary.open())
        return fail(path, temporary.errorString().toStdString(), errno);
    reached(Step::Created);
    temporary.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    errno = 0;
    bool filled = writer(temporary);
    if (temporary.error() != QFileDevice::NoError)
        return fail(path, temporary.errorString().toStdString(), errno);
    if (!filled)
        return fail(path, "the writer gave up", errno);
    reached(Step::Written);
    errno = 0;
    if (!temporary.flush())
        return fail(path, temporary.errorString().toStdString(), errno);
    reached(Step::Flushed);
    if (::fsync(temporary.handle()) != 0)
        return fail(path, std::strerror(errno), errno);
    reached(Step::Synced);
    if (std::rename(
            QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData())
        != 0)
        return fail(path, std::strerror(errno), errno);
    temporary.setAutoRemove(false);
    reached(Step::Renamed);
    syncFolder(folder);
    return true;
}

int AtomicFile::removeLeftovers(std::string const& folder, int minimumAgeSeconds)
{
    auto pattern = QString::fromLatin1(temporaryPrefix) + "*" + QString::fromLatin1(temporarySuffix);
    auto now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    auto sweep = [&](QDir const& dir) {
        for (auto const& info : dir.entryInfoList({ pattern }, QDir::Files | QDir::Hidden)) {
            if (info.lastModified().toUTC().secsTo(now) < minimumAgeSeconds)
                continue;
            if (QFile::remove(info.filePath()))
                ++removed;
        }
    };
    QDir dir(QString::fromStdString(folder));
    sweep(dir);
    // One level down is every folder the program writes into; deeper lies nothing of its own.
    for (auto const& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!info.isSymLink())
            sweep(QDir(info.filePath()));
    }
    if (removed > 0)
        Log::line("AtomicFile: " + std::to_string(removed)
            + " unfinished file(s) of an earlier run removed from " + folder);
    return removed;
}

std::string AtomicFile::lastFailure()
{
    return lastFailureText;
}

void AtomicFile::setStepObserver(std::function<void(Step)> stepObserver)
{
    observer() = std::move(stepObserver);
}

} // namespace Platform
