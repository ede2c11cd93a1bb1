#pragma once

#include "platform/engine/Geometry.h"

#include <memory>
#include <string>

namespace Platform {

// A PDF document built page by page and written to a file in one piece. Coordinates are
// PDF units with the origin at the lower-left corner of the page. Every operation that
// can fail returns false and logs why; the document stays usable, and save() refuses to
// write a document in which something failed, so a half-built report is never written.
class PdfDocument {
public:
    // A table of one column holding only its caption cell, placed by its top-left
    // corner and growing downwards as the text wraps.
    struct CaptionCell {
        enum class Align {
            Left,
            Center,
            Right,
        };
        std::string text; // UTF-8; written in the WinAnsi encoding of the standard fonts
        Align align { Align::Left };
        float width { 0 };
        std::string font { "Helvetica-Bold" }; // one of the standard (base-14) fonts
        float fontSize { 12 };
        Color textColor { Color::rgb(0, 0, 0) };
        Color background { Color::rgb(255, 255, 255) };
        float borderWidth { 0 };
        Color borderColor { Color::rgb(255, 255, 255) };
        float padding { 0 };
    };

    PdfDocument(std::string const& title, std::string const& author, bool openOutline);
    ~PdfDocument();
    PdfDocument(PdfDocument const&) = delete;
    PdfDocument& operator=(PdfDocument const&) = delete;

    // The pages added so far; pictures and cells go on the last one.
    int pageCount() const { return m_pageCount; }
    bool addPage(float width, float height);
    // A JPEG or PNG picture from a file, one pixel per unit, by its lower-left corner.
    bool addPicture(std::string const& path, float x, float y);
    // Returns the height the cell took, or a negative value on failure.
    float addCaptionCell(CaptionCell const& cell, float left, float top);

    // False when anything failed since the document was created.
    bool ok() const { return m_error.empty(); }
    std::string const& error() const { return m_error; }

    // Writes through a temporary file renamed into place, so a failure never leaves a
    // damaged file behind nor replaces an earlier good one.
    bool save(std::string const& path);

    // Text as the standard fonts encode it (Windows-1252); a character that encoding
    // lacks becomes "?".
    static std::string toWinAnsi(std::string const& utf8, bool* lossless = nullptr);

private:
    struct Impl;
    bool fail(std::string reason);
    // Draws a loaded picture (an HPDF_Image) on the last page at its pixel size.
    bool place(void* picture, std::string const& path, float x, float y);

    std::unique_ptr<Impl> m_impl;
    int m_pageCount { 0 };
    std::string m_error;
};

} // namespace Platform
