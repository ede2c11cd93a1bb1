#pragma once

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

namespace Platform {

// Pictures decoded once and shared. The small pictures that screens show many times
// (the points of the coordination test, the previews, the icons) are read from their
// file once, and each size they are drawn at is scaled once, so that a frame draws them
// pixel for pixel instead of filtering them again. Large pictures (a capture of the
// screen) are not kept here: their images keep their own scaled copies. Decoding may run
// on a worker thread (`preload`); everything else is used from the main thread.
class PictureCache {
public:
    // Pictures up to this many pixels are kept once decoded.
    static constexpr long long sharedPixels = 512 * 512;

    // The file decoded, or a null image when it cannot be read (the caller logs).
    static QImage decoded(std::string const& path);
    // Decodes the files into the cache, for a screen about to show them.
    static void preload(std::vector<std::string> const& paths);
    // `image` scaled to `size` with area-averaging filtering; shared by every image drawn
    // from the same pixels at the same size when the result is small.
    static QImage scaled(QImage const& image, QSize size);
    static void clear();
};

} // namespace Platform
