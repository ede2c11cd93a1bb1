/*
 * Decodes a picture, cuts it down to the pixel size it covers and draws that copy unscaled. m_size
 * says whether there is a picture and outlives m_image, which is dropped for a large picture once
 * a scaled copy exists; scaledTo() then decodes the file again if another size is needed. A
 * background load does the decoding and scaling on the worker and hands both to adopt(), so
 * render() finds its copy ready as long as the box has kept its size.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"
#include "platform/ui/PictureCache.h"

namespace Platform {

Image::Image(std::string path)
{
    if (!path.empty())
        setPicture(path);
}

Image::~Image() = default;

bool Image::setPicture(std::string const& path)
{
    repaint();
    m_loading = 0;
    m_path = path;
    m_scaled.clear();
    m_image = PictureCache::decoded(path);
    m_size = m_image.size();
    if (m_image.isNull()) {
        Log::line("Image: cannot read the picture " + path);
        return false;
    }
    return true;
}

void Image::setPictureInBackground(std::string const& path)
{
    MV_ASSERT(isAttached(), "Image::setPictureInBackground: call it once the image is in a live scene");
    repaint();
    m_path = path;
    m_scaled.clear();
    m_image = {};
    m_size = {};
    // Each load takes a new number, and its result is used only while m_loading still holds it. If
    // load 2 starts before load 1 ends, load 1 finds 2 there and is dropped; setPicture() writes 0
    // to the same effect.
    long long load = ++m_loads;
    m_loading = load;
    // The areas of the frames it is drawn into: the capture's and the window's.
    auto& engine = this->engine();
    Box box = object().box();
    std::vector<float> scales { engine.screenHeight() / 1080.f };
    if (engine.displayImage().height() != engine.screenHeight())
        scales.push_back(engine.displayImage().height() / 1080.f);
    std::vector<QSizeF> areas;
    for (float scale : scales)
        areas.emplace_back(box.width * scale, box.height * scale);
    struct Result {
        QImage image;
        std::vector<QImage> scaled;
    };
    auto result = std::make_shared<Result>();
    // The worker's step captures copies and the shared result but not this, so it reads no member
    // that the image may change meanwhile. The second step alone touches the image.
    engine.runInBackground(
        weak(),
        [result, path, areas, preserve = m_preserveAspect] {
            result->image = PictureCache::decoded(path);
            if (result->image.isNull())
                return false;
            for (auto const& area : areas) {
                QSize size = drawnSize(area, result->image.size(), preserve);
                if (!size.isEmpty())
                    result->scaled.push_back(PictureCache::scaled(result->image, size));
            }
            return true;
        },
        [this, result, load, path](bool ok) {
            if (m_loading != load)
                return;
            m_loading = 0;
            if (!ok) {
                Log::line("Image: cannot read the picture " + path);
                return;
            }
            adopt(std::move(result->image), std::move(result->scaled));
        });
}

void Image::adopt(QImage image, std::vector<QImage> scaled)
{
    repaint();
    m_size = image.size();
    m_image = std::move(image);
    m_scaled = std::move(scaled);
    if (m_scaled.size() > 2)
        m_scaled.erase(m_scaled.begin(), m_scaled.end() - 2);
    if (!m_scaled.empty()
        && static_cast<long long>(m_size.width()) * m_size.height() > PictureCache::sharedPixels)
        m_image = {};
}

// With proportions kept, the tighter side decides: 1600 x 900 into 400 x 400 scales by 0.25 and
// gives 400 x 225. The picture must not be empty, as its sides are divisors; both callers check
// that first.
QSize Image::drawnSize(QSizeF area, QSize picture, bool preserveAspect)
{
    QSizeF size = area;
    if (preserveAspect) {
        double scale = std::min(area.width() / picture.width(), area.height() / picture.height());
        size = QSizeF(picture.width() * scale, picture.height() * scale);
    }
    return QSize(qRound(size.width()), qRound(size.height()));
}

bool Image::hasPicture() const
{
    return !m_size.isEmpty();
}

// The reference points into m_scaled, so it holds only until that list next changes. A copy is
// reused on an exact match of size; otherwise the older of two makes room for the new one.
QImage const& Image::scaledTo(QSize size)
{
    for (auto const& scaled : m_scaled) {
        if (scaled.size() == size)
            return scaled;
    }
    if (m_image.isNull())
        m_image = PictureCache::decoded(m_path);
    if (m_image.size() != m_size) {
        // The file changed or went since it was read: the picture is drawn as first read.
        Log::line("Image: the picture " + m_path + " is no longer the one first read; it is left out");
        // With the size emptied, render() returns early from now on, so the file is not read and
        // the line not logged again at each frame.
        m_size = {};
        m_image = {};
        m_scaled.clear();
        static QImage const none;
        return none;
    }
    if (m_scaled.size() == 2)
        m_scaled.erase(m_scaled.begin());
    m_scaled.push_back(PictureCache::scaled(m_image, size));
    // A large picture (a capture of the screen) is not held whole once it has been cut down.
    if (static_cast<long long>(m_size.width()) * m_size.height() > PictureCache::sharedPixels)
        m_image = {};
    return m_scaled.back();
}

void Image::render(RenderContext& context)
{
    if (m_size.isEmpty())
        return;
    QRectF area = context.toPixels(object().box());
    QRectF target = area;
    if (m_preserveAspect) {
        double scale = std::min(area.width() / m_size.width(), area.height() / m_size.height());
        QSizeF size(m_size.width() * scale, m_size.height() * scale);
        target = QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
            size.width(), size.height());
    }
    QSize pixels = drawnSize(area.size(), m_size, m_preserveAspect);
    if (pixels.isEmpty())
        return;
    QImage const& picture = scaledTo(pixels);
    if (picture.isNull())
        return;
    auto& p = context.painter();
    p.save();
    p.setOpacity(m_opacity);
    QPointF corner(qRound(target.x()), qRound(target.y()));
    if (m_rotation != 0) {
        // The framebuffer's y runs downwards, so counter-clockwise is a negative turn.
        p.translate(target.center());
        p.rotate(-m_rotation);
        // Moving the origin back after the turn makes the centre of the picture the pivot, not the
        // corner of the frame.
        p.translate(-target.center());
    }
    context.drawUnscaled(corner, picture);
    p.restore();
}

} // namespace Platform
