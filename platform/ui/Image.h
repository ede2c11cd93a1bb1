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
    bool hasPicture() const;
    std::string const& path() const { return m_path; }
    void setPreserveAspect(bool preserve) { assignAndRepaint(m_preserveAspect, preserve); }
    void setOpacity(float opacity) { assignAndRepaint(m_opacity, opacity); }
    // Turns the picture about the centre of its box, counter-clockwise, in degrees.
    void setRotation(float degrees) { assignAndRepaint(m_rotation, degrees); }
    float rotation() const { return m_rotation; }

    void render(RenderContext&) override;

private:
    QImage const& scaledTo(QSize size);

    std::string m_path;
    QImage m_image;
    QSize m_size;
    // The sizes drawn lately: the window's and a capture's.
    std::vector<QImage> m_scaled;
    bool m_preserveAspect { true };
    float m_opacity { 1 };
    float m_rotation { 0 };
};

} // namespace Platform
