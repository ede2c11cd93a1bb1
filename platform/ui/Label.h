#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/Theme.h"

#include <memory>
#include <string>

namespace Platform {

// A text label drawn inside its object's box. Line breaks in the text start new lines;
// long text wraps, and shrinks when it would not fit the box otherwise.
class Label : public Component {
public:
    enum class Align {
        Left,
        Center,
        Right,
    };
    enum class VAlign {
        Top,
        Middle,
        Bottom,
    };

    explicit Label(std::string text = {}, float size = Theme::textBody, Color color = Theme::text(),
        Align align = Align::Center);

    std::string const& text() const { return m_text; }
    void setText(std::string text) { assignAndRepaint(m_text, std::move(text)); }
    float fontSize() const { return m_size; }
    void setFontSize(float size) { assignAndRepaint(m_size, size); }
    Color color() const { return m_color; }
    void setColor(Color color) { assignAndRepaint(m_color, color); }
    void setBold(bool bold) { assignAndRepaint(m_bold, bold); }
    void setAlign(Align align) { assignAndRepaint(m_align, align); }
    Align align() const { return m_align; }
    void setVAlign(VAlign align) { assignAndRepaint(m_valign, align); }
    void setWrap(bool wrap) { assignAndRepaint(m_wrap, wrap); }
    // One line at the set size, cut with an ellipsis when it is wider than the box: for
    // typed texts such as names, which may be of any length.
    void setElide(bool elide) { assignAndRepaint(m_elide, elide); }
    // Wrapped lines whose last one may end in an ellipsis when the text does not fit at
    // the smallest size: for texts of any length that wrap, such as a file's path.
    void setMayCut(bool mayCut) { m_mayCut = mayCut; }
    // A developer's overlay that only a setting shows, laid over the whole screen as tight
    // as what it labels: neither its size nor what it prints over is held to what a
    // clinician reads, though it may still not be cut.
    void setDiagnostic(bool diagnostic) { m_diagnostic = diagnostic; }

    void render(RenderContext&) override;
    ~Label() override;

    // How many times any label has fitted a text to its box: for tests that check that a
    // text is laid out once, not in every frame.
    static long long fittings();
    // The height a label `width` wide needs for the text wrapped at `size`, in the same
    // units (canvas units, as a frame at 1080 pixels draws them), so that a list can give
    // each text the room of its lines instead of cutting it.
    static float heightFor(std::string const& text, float width, float size, bool bold = false);

private:
    // What the last frame worked out, kept while the text, the box and the look stay.
    struct Layout;
    std::unique_ptr<Layout> m_layout;

    std::string m_text;
    float m_size;
    Color m_color;
    Align m_align;
    VAlign m_valign { VAlign::Middle };
    bool m_bold { false };
    bool m_wrap { true };
    bool m_elide { false };
    bool m_mayCut { false };
    bool m_diagnostic { false };
};

} // namespace Platform
