#pragma once

#include <memory>
#include <string>

class QImage;

namespace Platform {

// A picture in memory: a rendered frame, a part of one, a picture read from a file. It
// is a value; copies share their pixels until one of them changes. Positions are pixels
// from the lower-left corner, as on the screen.
class Picture {
public:
    Picture();
    explicit Picture(QImage image);
    ~Picture();
    Picture(Picture const&);
    Picture& operator=(Picture const&);
    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;

    bool isNull() const;
    int width() const;
    int height() const;

    // The area of w x h pixels whose lower-left corner is (x, y). An area that reaches
    // past the picture keeps only the part inside (logged); none inside gives a null one.
    Picture cropped(int x, int y, int w, int h) const;
    // Stretched to exactly w x h with smooth (area-averaging) filtering.
    Picture scaled(int w, int h) const;

    // A JPEG file at `quality` (0 to 100), written in one piece or not at all.
    bool saveJpeg(std::string const& path, int quality = 75) const;
    // A null picture, and a log line, when the file is missing or not a picture.
    static Picture load(std::string const& path);

    QImage const& image() const;

private:
    std::unique_ptr<QImage> m_image;
};

} // namespace Platform
