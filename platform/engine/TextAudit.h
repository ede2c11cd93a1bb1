#pragma once

#include <QRectF>
#include <QRegion>
#include <QString>
#include <string>
#include <vector>

namespace Platform {

// What one drawing of the screen put down as text: where each text stands and how large
// it is, less what opaque areas painted afterwards hide of it. Checks read it to find a
// text too small to read at arm's length, two texts printed over each other, or a text
// cut short that was meant to show whole.
class TextAudit {
public:
    struct Text {
        std::string owner;
        std::string text;
        // Where its letters stand, in canvas units, y down from the top of the frame.
        QRectF area;
        // What of the letters still shows, in whole canvas units.
        QRegion visible;
        // The em size in canvas units.
        float size { 0 };
        // The text was shortened with an ellipsis, though its box was meant to hold it.
        bool cut { false };
        // A developer's overlay that only a setting shows: it may be of any size and lie
        // over other texts, but it is never cut.
        bool diagnostic { false };
    };

    // `area` is where the text's lines stand, in canvas units, y down.
    void noteText(std::string owner, QString const& text, QRectF area, float size, bool cut = false,
        bool diagnostic = false);
    // A text drawn where no check can place it (inside a chart's plot), by its size only.
    void noteSize(std::string owner, float size);
    // An opaque area drawn over whatever was drawn before it.
    void noteCover(QRectF area);

    std::vector<Text> const& texts() const { return m_texts; }
    // One line per text smaller than `minimum` canvas units, developers' overlays aside.
    std::vector<std::string> textsSmallerThan(float minimum) const;
    // One line per pair of texts whose letters would print over each other, developers'
    // overlays aside.
    std::vector<std::string> overlappingTexts() const;
    // One line per shown text cut short although its box was meant to hold it whole.
    std::vector<std::string> cutTexts() const;

private:
    std::vector<Text> m_texts;
    std::vector<Text> m_unplaced;
};

} // namespace Platform
