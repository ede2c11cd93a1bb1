/*
 * Keeps small decoded pictures by path and small scaled ones by source pixels and size, in one
 * process-wide cache behind one mutex. Both kinds count towards the same pixel budget. Lookups and
 * insertions hold the lock, while reading a file and scaling run outside it, so slow work on one
 * thread does not hold up another's lookup.
 */
#include "platform/ui/PictureCache.h"

#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <map>
#include <mutex>
#include <tuple>

namespace Platform {

namespace {

struct Decoded {
    qint64 modified;
    QImage image;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Decoded> decoded;
    std::map<std::tuple<qint64, int, int>, QImage> scaled;
    long long pixels { 0 };

    // Past its budget the cache starts over: the pictures in use stay alive in their
    // images, and the next screen's are decoded again.
    void makeRoom(long long more)
    {
        // The caller must hold the mutex, as no lock is taken here. The budget of 6,291,456 pixels
        // has room for 24 pictures of 512 x 512.
        if (pixels + more <= budgetPixels)
            return;
        decoded.clear();
        scaled.clear();
        pixels = 0;
    }
    static constexpr long long budgetPixels = 6 * 1024 * 1024;
};

Cache& cache()
{
    static Cache c;
    return c;
}

qint64 modifiedTime(std::string const& path)
{
    return QFileInfo(QString::fromStdString(path)).lastModified().toMSecsSinceEpoch();
}

} // namespace

QImage PictureCache::decoded(std::string const& path)
{
    auto& c = cache();
    // A file written again under the same name (a new capture) is read again.
    qint64 modified = modifiedTime(path);
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.decoded.find(path); it != c.decoded.end() && it->second.modified == modified)
            return it->second.image;
    }
    if (std::string reason; !RegularFile::check(path, reason)) {
        Log::line("PictureCache: cannot read the picture " + path + ": " + reason);
        return {};
    }
    QImage image(QString::fromStdString(path));
    // Null and large pictures are handed back without being kept, so the next call reads the file
    // again. The product is taken in long long because 50,000 x 50,000 would overflow an int.
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > sharedPixels)
        return image;
    std::lock_guard lock(c.mutex);
    c.makeRoom(static_cast<long long>(image.width()) * image.height());
    c.pixels += static_cast<long long>(image.width()) * image.height();
    c.decoded[path] = { modified, image };
    return image;
}

void PictureCache::preload(std::vector<std::string> const& paths)
{
    for (auto const& path : paths)
        decoded(path);
}

QImage PictureCache::scaled(QImage const& image, QSize size)
{
    if (image.isNull() || size.isEmpty() || image.size() == size)
        return image;
    auto& c = cache();
    // Copies of a QImage share their cacheKey() until one is modified, so changed pixels never
    // find an old scaled copy.
    auto key = std::make_tuple(image.cacheKey(), size.width(), size.height());
    // The result's size decides, not the source's: a 4000 x 3000 picture scaled to 200 x 150 is
    // kept.
    bool shared = static_cast<long long>(size.width()) * size.height() <= sharedPixels;
    if (shared) {
        std::lock_guard lock(c.mutex);
        if (auto it = c.scaled.find(key); it != c.scaled.end())
            return it->second;
    }
    QImage result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (shared) {
        std::lock_guard lock(c.mutex);
        c.makeRoom(static_cast<long long>(size.width()) * size.height());
        c.pixels += static_cast<long long>(size.width()) * size.height();
        c.scaled[key] = result;
    }
    return result;
}

void PictureCache::clear()
{
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.decoded.clear();
    c.scaled.clear();
    c.pixels = 0;
}

} // namespace Platform
