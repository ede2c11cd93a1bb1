/*
 * Turns a patient's texts into pages of positioned lines, measuring and wrapping them with the PDF
 * document's own metrics. The fields share one cursor that starts at the top of the area and falls
 * as lines are set, with y growing upward. The order of the field calls is therefore the order on
 * the page. A field that runs out of room opens a new page and puts the cursor back at the top.
 */
#include "reports/PatientPages.h"

#include "platform/services/Numbers.h"

#include <algorithm>

using Platform::Color;
using Style = Platform::PdfDocument::TextStyle;

namespace {

Color const ink = Color::rgb(35, 31, 44);
Color const muted = Color::rgb(104, 98, 114);
Style const caption { 9, true, muted };
Style const value { 12, false, ink };
Style const notes { 11, false, ink };
float const afterCaption = 2;
float const afterField = 12;
float const columnGap = 12;

// Fills pages from the top of the body down, a line at a time.
struct Flow {
    Platform::PdfDocument& pdf;
    PatientPages::Area area;
    // Starts with one empty page, because put() writes to pages.back().
    std::vector<PatientPages::Page> pages { 1 };
    // Must stay declared after `area`: members are initialised in the order of declaration, and
    // this one reads area.top.
    float y { area.top };

    float height(Style const& s) { return pdf.ascent(s) + pdf.descent(s); }
    bool fits(float needed) const { return y - needed >= area.bottom; }
    void newPage()
    {
        pages.emplace_back();
        y = area.top;
    }
    // Takes y as the top of the line and leaves it at the top of the next one, with 15% of the
    // font size as extra space (1.8 for size 12). It does not test for room; field() does that.
    void put(std::string text, Style const& s, float x)
    {
        float baseline = y - pdf.ascent(s);
        pages.back().push_back({ std::move(text), s, x, baseline });
        y = baseline - pdf.descent(s) - s.size * 0.15f;
    }

    // A caption and its text, wrapped to `width`; the caption never ends a page alone.
    void field(std::string const& title, std::string const& text, Style const& s, float x, float width,
        std::string const& continued)
    {
        auto lines = pdf.wrapText(text, s, width);
        if (!fits(height(caption) + afterCaption + height(s)))
            newPage();
        put(title, caption, x);
        y -= afterCaption;
        for (auto& line : lines) {
            // Room is tested line by line, so a long text can run over several pages.
            if (!fits(height(s))) {
                newPage();
                put(title + " " + continued, caption, x);
                y -= afterCaption;
            }
            put(std::move(line), s, x);
        }
        // The gap may take y below the bottom edge; the next field's room test then fails and
        // starts a new page.
        y -= afterField;
    }
};

// Text made up of blanks, tabs and line ends counts as empty.
std::string orNone(std::string const& text, ReportTexts const& texts)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos ? texts.none : text;
}

} // namespace

std::vector<PatientPages::Page> PatientPages::layOut(Platform::PdfDocument& pdf,
    ReportContents const& contents, ReportTexts const& texts, std::string const& sexWord, Area const& area)
{
    Flow flow { pdf, area };
    auto const& p = contents.paciente;
    flow.field(
        texts.name, orNone(p.nombre, texts), { 14, true, ink }, area.left, area.width, texts.continued);

    // Four short fields side by side; the row is as deep as its deepest column.
    std::string const edad
        = contents.edad ? Platform::Numbers::formatInt(*contents.edad) + " " + texts.years : texts.none;
    std::string const row[4][2] = {
        { texts.sex, orNone(sexWord, texts) },
        { texts.age, edad },
        { texts.sessionDate, orNone(p.fechaSesion, texts) },
        { texts.arm, orNone(texts.armWord(p.brazo), texts) },
    };
    // Four columns have three gaps between them: a width of 516 gives (516 - 36) / 4 = 120, with
    // columns starting 0, 132, 264 and 396 from the left.
    float const columnWidth = (area.width - 3 * columnGap) / 4;
    float const rowTop = flow.y;
    float lowest = rowTop;
    for (int i = 0; i < 4; ++i) {
        flow.y = rowTop;
        flow.field(row[i][0], row[i][1], value, area.left + static_cast<float>(i) * (columnWidth + columnGap),
            columnWidth, texts.continued);
        // y falls as text is set, so the smallest value belongs to the deepest column.
        lowest = std::min(lowest, flow.y);
    }
    flow.y = lowest;

    flow.field(texts.pathology, orNone(p.patologia, texts), value, area.left, area.width, texts.continued);
    flow.field(
        texts.patientNotes, orNone(p.observaciones, texts), notes, area.left, area.width, texts.continued);
    flow.field(texts.sessionNotes, orNone(contents.notasSesion, texts), notes, area.left, area.width,
        texts.continued);
    return flow.pages;
}
