#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A picture from a file, drawn into its object's box with its proportions kept. It is
// drawn from a copy scaled once to the pixels it covers; a large picture keeps only its
// scaled copies and is read again from its file for another size.
class Image : public Component {
public:
    explicit Image(std::string path = {});
    ~Image() override;

    // False (and a log line) when the file cannot be read; the image then draws nothing.
    bool setPicture(std::string const& path);
    // The same, with the file decoded and scaled to the sizes it is drawn at on the
    // worker thread: the image draws nothing until a later frame hands the picture over,
    // so that a large picture costs the frame that shows it nothing. Place the object
    // first, since the sizes are worked out from its box as it stands.
    void setPictureInBackground(std::string const& path);
    bool loadingInBackground() const { return m_loading > 0; }
    bool hasPicture() const;
    std::string const& path() const { return m_path; }
    void setPreserveAspect(bool preserve) { assignAndRepaint(m_preserveAspect, preserve); }
    void setOpacity(float opacity) { assignAndRepaint(m_opacity, opacity); }
    // Turns the picture about the centre of its box, counter-clockwise, in degrees.
    void setRotation(float degrees) { assignAndRepaint(m_rotation, degrees); }
    float rotation() const { return m_rotation; }

    void render(RenderContext&) override;

    // The pixels a picture of `picture` pixels covers when drawn into `area`.
    static QSize drawnSize(QSizeF area, QSize picture, bool preserveAspect);

private:
    QImage const& scaledTo(QSize size);
    void adopt(QImage image, std::vector<QImage> scaled);

    std::string m_path;
    QImage m_image;
    QSize m_size;
    // The sizes drawn lately: the window's and a capture's.
    std::vector<QImage> m_scaled;
    bool m_preserveAspect { true };
    float m_opacity { 1 };
    float m_rotation { 0 };
    // The background load in flight, if any; a newer picture set meanwhile wins.
    long long m_loading { 0 };
    long long m_loads { 0 };
};

} // namespace Platform
