// Text set in the embedded fonts: measuring, wrapping, fitting and drawing it, and the
// caption cells built from it.
#include "platform/services/Log.h"
#include "platform/services/PdfDocument.h"
#include "platform/services/PdfDocumentImpl.h"
#include "platform/services/PdfFontSet.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <hpdf.h>
#include <vector>

namespace Platform {

namespace {

// One element for each code point, so cutting a text at any index cannot split a UTF-8 sequence.
std::u32string toUcs4(std::string const& utf8)
{
    auto ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string toUtf8(std::u32string const& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

} // namespace

bool PdfDocument::drawRuns(std::u32string const& text, TextStyle const& style, float x, float baseline)
{
    // A run pairs one font with the bytes to print in it, so a text may need several. No runs for
    // a text that is not empty means failure.
    auto runs = m_impl->fonts->runs(text, style.bold);
    if (runs.empty() && !text.empty())
        return fail(m_impl->fonts->error());
    // missingLogged is how much of missing() has been logged. With 3 logged and 5 now present,
    // only the last two are written, so a character is not reported again for each text.
    if (auto const& missing = m_impl->fonts->missing(); missing.size() > m_impl->missingLogged) {
        Log::line("PdfDocument: no embedded font has the characters \""
            + toUtf8(missing.substr(m_impl->missingLogged)) + "\"; they print as boxes but stay in the text");
        m_impl->missingLogged = missing.size();
    }
    HPDF_Page page = m_impl->page;
    HPDF_Page_SetRGBFill(page, style.color.r, style.color.g, style.color.b);
    HPDF_Page_BeginText(page);
    for (auto const& run : runs) {
        HPDF_Page_SetFontAndSize(page, run.font, style.size);
        HPDF_Page_TextOut(page, x, baseline, run.bytes.c_str());
        // Each run is placed at an absolute x, so its width must be added or the next run would
        // print over it. Widths are in thousandths of the font size: 2500 at size 10 moves x by
        // 25.
        auto measured = HPDF_Font_TextWidth(run.font, reinterpret_cast<HPDF_BYTE const*>(run.bytes.data()),
            static_cast<HPDF_UINT>(run.bytes.size()));
        x += static_cast<float>(measured.width) * style.size / 1000.f;
    }
    HPDF_Page_EndText(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot write the text \"" + toUtf8(text) + "\"");
    return true;
}

bool PdfDocument::addText(std::string const& utf8, TextStyle const& style, float x, float baseline)
{
    if (!needsPage("text"))
        return false;
    return drawRuns(toUcs4(utf8), style, x, baseline);
}

bool PdfDocument::fontsUsable()
{
    if (!m_impl->fonts)
        return false;
    if (!m_impl->fonts->error().empty()) {
        // Measuring may happen many times; failing only while m_error is empty keeps the log to
        // one line.
        if (m_error.empty())
            fail(m_impl->fonts->error());
        return false;
    }
    return true;
}

float PdfDocument::textWidth(std::string const& utf8, TextStyle const& style)
{
    float width = m_impl->fonts ? m_impl->fonts->width(toUcs4(utf8), style.bold, style.size) : 0;
    // Asked after measuring, so that a font error met during the measuring is noticed at once.
    fontsUsable();
    return width;
}

std::vector<std::string> PdfDocument::wrapText(std::string const& utf8, TextStyle const& style, float width)
{
    auto widthOf = [&](std::u32string const& s) {
        return m_impl->fonts ? m_impl->fonts->width(s, style.bold, style.size) : 0.f;
    };
    std::vector<std::string> lines;
    std::u32string text = toUcs4(utf8);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(U'\n', start);
        std::u32string paragraph
            = text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        // Words are laid out greedily; a word wider than a whole line is cut between characters.
        std::u32string line;
        std::size_t at = 0;
        // "<=" gives an empty paragraph its one pass. For "ab cd", at goes 0, 3, 6 and the loop
        // ends, as 6 is past the size of 5.
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(U' ', at);
            if (space == std::u32string::npos)
                space = paragraph.size();
            std::u32string word = paragraph.substr(at, space - at);
            at = space + 1;
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // The first word is taken even when too wide; the loop below cuts it. Spaces at the
            // start of a paragraph are dropped, since an empty line is simply replaced by the next
            // word.
            if (line.empty() || widthOf(candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(toUtf8(line));
                line = word;
            }
            // At least one character goes on each line, so this ends even when width is zero or
            // negative. What remains after the cut stays in line, and the next word may join it.
            while (line.size() > 1 && widthOf(line) > width) {
                std::size_t cut = line.size() - 1;
                while (cut > 1 && widthOf(line.substr(0, cut)) > width)
                    --cut;
                lines.push_back(toUtf8(line.substr(0, cut)));
                line = line.substr(cut);
            }
        }
        // Pushed even when empty, so the result has at least one line, and a text ending in a line
        // feed ends with an empty line.
        lines.push_back(toUtf8(line));
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }
    fontsUsable();
    return lines;
}

std::string PdfDocument::fitText(std::string const& utf8, TextStyle const& style, float width)
{
    std::u32string text = toUcs4(utf8);
    if (!m_impl->fonts || m_impl->fonts->width(text, style.bold, style.size) <= width)
        return utf8;
    // The ellipsis is measured with the text. If it is too wide by itself, it is still returned
    // alone.
    while (!text.empty() && m_impl->fonts->width(text + U'…', style.bold, style.size) > width)
        text.pop_back();
    return toUtf8(text + U'…');
}

float PdfDocument::ascent(TextStyle const& style)
{
    HPDF_Font font = m_impl->fonts ? m_impl->fonts->primary(style.bold) : nullptr;
    // Font metrics are in thousandths of the size: 900 at size 10 gives 9. Without a font, the
    // size itself stands in.
    return font ? static_cast<float>(HPDF_Font_GetAscent(font)) * style.size / 1000.f : style.size;
}

float PdfDocument::descent(TextStyle const& style)
{
    HPDF_Font font = m_impl->fonts ? m_impl->fonts->primary(style.bold) : nullptr;
    // libharu gives the descent as a negative number, so the sign is turned: -200 at size 10 gives
    // 2.
    return font ? -static_cast<float>(HPDF_Font_GetDescent(font)) * style.size / 1000.f : 0;
}

float PdfDocument::addCaptionCell(CaptionCell const& cell, float left, float top)
{
    if (!needsPage("a caption cell"))
        return -1;
    TextStyle style { cell.fontSize, cell.bold, cell.textColor };
    // fonts is not null here: a page exists only if the constructor got a document and went on to
    // create the font set.
    HPDF_Font font = m_impl->fonts->primary(cell.bold);
    if (!font) {
        fail(m_impl->fonts->error());
        return -1;
    }
    // Padding may use up the whole width; the floor of 1 keeps the wrapping width positive.
    auto lines = wrapText(cell.text, style, std::max(1.f, cell.width - 2 * cell.padding));
    float up = ascent(style);
    float down = descent(style);
    float leading = cell.fontSize * 1.2f;
    // The subtraction cannot wrap round, as wrapText() returns at least one line. Size 10, padding
    // 2, up 9, down 2 and three lines give 4 + 11 + 24 = 39.
    float height = 2 * cell.padding + up + down + leading * static_cast<float>(lines.size() - 1);

    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    HPDF_Page_SetRGBFill(page, cell.background.r, cell.background.g, cell.background.b);
    // libharu takes the lower-left corner, whereas the cell is given by its top.
    HPDF_Page_Rectangle(page, left, top - height, cell.width, height);
    if (cell.borderWidth > 0) {
        HPDF_Page_SetLineWidth(page, cell.borderWidth);
        HPDF_Page_SetRGBStroke(page, cell.borderColor.r, cell.borderColor.g, cell.borderColor.b);
        HPDF_Page_FillStroke(page);
    } else {
        HPDF_Page_Fill(page);
    }
    float baseline = top - cell.padding - up;
    bool drawn = true;
    for (auto const& l : lines) {
        float x = left + cell.padding;
        if (cell.align == CaptionCell::Align::Center)
            x = left + (cell.width - textWidth(l, style)) / 2;
        else if (cell.align == CaptionCell::Align::Right)
            x = left + cell.width - cell.padding - textWidth(l, style);
        // drawRuns() stands first so that the remaining lines are still drawn after one fails. Its
        // check of libraryError also catches errors from the rectangle calls above.
        drawn = drawRuns(toUcs4(l), style, x, baseline) && drawn;
        baseline -= leading;
    }
    HPDF_Page_GRestore(page);
    return drawn ? height : -1;
}

} // namespace Platform
