/*
 * Wraps a QImage behind a pointer that the constructors fill and that moves refill or swap, so the
 * methods use it without checking it. Cropping and scaling build new pictures and leave this one
 * as it is. Failures come back as a null picture or as false, so callers test for those rather
 * than catch exceptions.
 */
#include "platform/services/Picture.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace Platform {

Picture::Picture()
    : m_image(std::make_unique<QImage>())
{
}

Picture::Picture(QImage image)
    : m_image(std::make_unique<QImage>(std::move(image)))
{
}

Picture::~Picture() = default;

Picture::Picture(Picture const& other)
    : m_image(std::make_unique<QImage>(*other.m_image))
{
}

Picture& Picture::operator=(Picture const& other)
{
    *m_image = *other.m_image;
    return *this;
}

// The source is given a new null image rather than a null pointer, so it can still be asked for
// its size or assigned to.
Picture::Picture(Picture&& other) noexcept
    : m_image(std::exchange(other.m_image, std::make_unique<QImage>()))
{
}

Picture& Picture::operator=(Picture&& other) noexcept
{
    // The source takes over this picture's former image and frees it when it is destroyed itself.
    std::swap(m_image, other.m_image);
    return *this;
}

bool Picture::isNull() const
{
    return m_image->isNull();
}

int Picture::width() const
{
    return m_image->width();
}

int Picture::height() const
{
    return m_image->height();
}

QImage const& Picture::image() const
{
    return *m_image;
}

// In a picture 100 rows high, an area at y = 10 with h = 20 starts at image row 100 - (10 + 20) =
// 70.
Picture Picture::cropped(int x, int y, int w, int h) const
{
    // The image's rows run downwards, the picture's positions upwards.
    QRect wanted(x, height() - (y + h), w, h);
    QRect inside = wanted.intersected(m_image->rect());
    if (inside != wanted)
        Log::line("Picture: the area " + std::to_string(w) + " x " + std::to_string(h) + " at ("
            + std::to_string(x) + ", " + std::to_string(y) + ") reaches past the " + std::to_string(width())
            + " x " + std::to_string(height()) + " picture; only the part inside is kept");
    // Needed before the copy: areas that do not meet intersect to a null rectangle, and
    // QImage::copy() takes that to mean the whole image.
    if (inside.isEmpty())
        return {};
    return Picture(m_image->copy(inside));
}

Picture Picture::scaled(int w, int h) const
{
    if (isNull() || w <= 0 || h <= 0)
        return {};
    return Picture(m_image->scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool Picture::saveJpeg(std::string const& path, int quality) const
{
    if (isNull()) {
        Log::line("Picture: no picture to write to " + path);
        return false;
    }
    // The encoder writes to the device it is handed and never opens the path itself; returning
    // false reports that the content is incomplete.
    return AtomicFile::writeWith(path, [&](QIODevice& device) {
        QImageWriter writer(&device, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(*m_image)) {
            Log::line("Picture: cannot encode " + path + " as JPEG: " + writer.errorString().toStdString());
            return false;
        }
        return true;
    });
}

Picture Picture::load(std::string const& path)
{
    if (std::string reason; !RegularFile::check(path, reason)) {
        Log::line("Picture: cannot read the picture " + path + ": " + reason);
        return {};
    }
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull()) {
        Log::line("Picture: cannot read the picture " + path + ": " + reader.errorString().toStdString());
        return {};
    }
    return Picture(std::move(image));
}

} // namespace Platform
