#pragma once

#include "platform/engine/Geometry.h"
#include "platform/services/PdfFontFiles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A PDF document built page by page and written to a file in one piece. Coordinates are
// PDF units with the origin at the lower-left corner of the page. Every operation that
// can fail returns false and logs why; the document stays usable, and save() refuses to
// write a document in which something failed, so a half-built report is never written.
// Text is UTF-8, set in the house TrueType fonts, which are embedded (PdfFontSet).
class PdfDocument {
public:
    struct TextStyle {
        float size { 10 };
        bool bold { false };
        Color color { Color::rgb(0, 0, 0) };
    };

    // A table of one column holding only its caption cell, placed by its top-left
    // corner and growing downwards as the text wraps.
    struct CaptionCell {
        enum class Align {
            Left,
            Center,
            Right,
        };
        std::string text; // UTF-8
        Align align { Align::Left };
        float width { 0 };
        bool bold { true };
        float fontSize { 12 };
        Color textColor { Color::rgb(0, 0, 0) };
        Color background { Color::rgb(255, 255, 255) };
        float borderWidth { 0 };
        Color borderColor { Color::rgb(255, 255, 255) };
        float padding { 0 };
    };

    PdfDocument(std::string const& title, std::string const& author, bool openOutline);
    // With other font files than the house fonts, for tests.
    PdfDocument(std::string const& title, std::string const& author, bool openOutline, PdfFontFiles fonts);
    ~PdfDocument();
    PdfDocument(PdfDocument const&) = delete;
    PdfDocument& operator=(PdfDocument const&) = delete;

    // The pages added so far; pictures and cells go on the last one.
    int pageCount() const { return m_pageCount; }
    bool addPage(float width, float height);
    // A JPEG or PNG picture from a file, `scale` units a pixel, by its lower-left corner.
    // A picture is read, checked and stored once however often it is placed.
    bool addPicture(std::string const& path, float x, float y, float scale = 1);
    // The pixel size of a picture, read and checked as addPicture does; none on failure.
    struct PictureSize {
        int width { 0 };
        int height { 0 };
    };
    std::optional<PictureSize> pictureSize(std::string const& path);
    // Returns the height the cell took, or a negative value on failure.
    float addCaptionCell(CaptionCell const& cell, float left, float top);

    // One line of text from its baseline; control characters print as spaces.
    bool addText(std::string const& utf8, TextStyle const& style, float x, float baseline);
    float textWidth(std::string const& utf8, TextStyle const& style);
    // The lines of a text no wider than `width`: a line feed starts a new line, words break
    // at spaces, and a word wider than a whole line breaks between characters. An empty
    // text is one empty line.
    std::vector<std::string> wrapText(std::string const& utf8, TextStyle const& style, float width);
    // The text whole when it fits `width`, otherwise cut and ended with "…".
    std::string fitText(std::string const& utf8, TextStyle const& style, float width);
    // How far the style's letters reach above and below the baseline (both positive).
    float ascent(TextStyle const& style);
    float descent(TextStyle const& style);
    bool addLine(float x0, float y0, float x1, float y1, float lineWidth, Color color);
    // A line through the points in order, drawn as one path.
    bool addPolyline(std::vector<Vec2> const& points, float lineWidth, Color color);
    // A filled circle with an outline of the given colour and width (0 for none).
    bool addDot(Vec2 centre, float radius, Color fill, Color outline, float outlineWidth);

    // False when anything failed since the document was created.
    bool ok() const { return m_error.empty(); }
    std::string const& error() const { return m_error; }

    // Writes through a temporary file renamed into place, so a failure never leaves a
    // damaged file behind nor replaces an earlier good one.
    bool save(std::string const& path);

    // A JPEG this program has just encoded and renamed into place is whole by its making;
    // while the file stays as it is (same inode, size and time), a document need not
    // check it again. Any other picture is checked once per file.
    static void rememberWhole(std::string const& path);

    // Text as the document's information encodes it (Windows-1252); a character that
    // encoding lacks becomes "?".
    static std::string toWinAnsi(std::string const& utf8, bool* lossless = nullptr);

private:
    struct Impl;
    bool fail(std::string reason);
    // The picture read and checked (an HPDF_Image), or nullptr after fail().
    void* load(std::string const& path);
    bool needsPage(char const* what);
    // False, failing the document once, when a font of the text cannot be loaded.
    bool fontsUsable();
    bool drawRuns(std::u32string const& text, TextStyle const& style, float x, float baseline);

    std::unique_ptr<Impl> m_impl;
    int m_pageCount { 0 };
    std::string m_error;
};

} // namespace Platform
