/*
 * Lays the whole report out as a list of pages before drawing any, because each heading states the
 * total number of pages. Drawing then goes through that list in order, putting background, heading
 * and body on each page. Measures and positions are in points from the bottom left corner, and the
 * shared margins below keep the parts from overlapping. Content that belongs to one page, such as
 * its lines or measures, travels in its Page entry.
 */
#include "reports/ReportWriter.h"

#include "platform/services/Log.h"
#include "platform/services/PdfDocument.h"
#include "reports/ProgressPages.h"
#include "reports/ReportTexts.h"

#include <algorithm>

using Platform::Color;
using Platform::PdfDocument;
using Style = PdfDocument::TextStyle;

namespace {

Color const ink = Color::rgb(35, 31, 44);
Color const muted = Color::rgb(104, 98, 114);

// The frame of every page, in points: text starts at the left margin; the heading ends at
// the background's rule; the body ends above the signature, which ends above the footer.
float const marginLeft = 60 * ReportWriter::scale;
float const marginRight = ReportWriter::pageWidth - marginLeft;
float const pictureLeft = 40 * ReportWriter::scale;
// Keeps the heading 10 points clear of the logo's area at the top right. The limit holds on later
// pages too, so the heading has the same width throughout.
float const headerRight = ReportWriter::pageWidth - 250 * ReportWriter::scale - 10;
float const bodyTop = 735;
float const bodyBottom = 110;
// The baseline lies 40 points below the end of the body, which leaves room for the name above the
// line.
float const signatureBaseline = 70;

} // namespace

// The order of insertion is the order in the report: patient, exercises, progress. The page count
// in the headings is the size of this list, so each entry must become one page.
std::vector<ReportWriter::Page> ReportWriter::plan(
    PdfDocument& pdf, Job const& job, ReportTexts const& texts) const
{
    std::vector<Page> pages;
    // The sex in the report's language: Usuario counts languages the other way round.
    std::string sexWord = job.contents.paciente.sexString(m_language == 1 ? 0 : 1);
    for (auto& lines : PatientPages::layOut(pdf, job.contents, texts, sexWord,
             { marginLeft, marginRight - marginLeft, bodyTop, bodyBottom }))
        pages.push_back({ Page::Kind::Patient, 0, std::move(lines), {} });
    for (int pair = 0; pair < 3; ++pair) {
        // Pair 1 stands for exercises 2 and 3; one of the two done is enough for the page.
        if (job.flags[2 * pair] || job.flags[2 * pair + 1])
            pages.push_back({ Page::Kind::Exercises, pair, {}, {} });
    }
    if (job.contents.progress) {
        for (auto& chunk : ProgressPages::split(job.contents.progress->measures(job.flags)))
            pages.push_back({ Page::Kind::Progress, 0, {}, std::move(chunk) });
    }
    return pages;
}

void ReportWriter::drawPage(PdfDocument& pdf, Job const& job, ReportTexts const& texts,
    std::vector<Page> const& pages, std::size_t index) const
{
    Page const& page = pages[index];
    // Without a new page nothing more may be drawn, or it would land on the page before.
    if (!pdf.addPage(pageWidth, pageHeight))
        return;
    // Comes first because later content is painted over earlier content in a PDF.
    pdf.addPicture(job.background, 0, 0, scale);
    std::string title = page.kind == Page::Kind::Exercises ? texts.pairTitles[page.pair] : texts.title;
    // The progress title is word 19 of the progress texts, so at least 20 are needed; with fewer,
    // the report's general title stays.
    if (page.kind == Page::Kind::Progress && job.contents.progress && job.contents.progress->P.size() > 19)
        title = job.contents.progress->P[19];
    drawHeader(pdf, job, texts, title, static_cast<int>(index) + 1, static_cast<int>(pages.size()));
    if (index == 0)
        pdf.addPicture(job.resourcespath + "/logo_informe.jpg", pageWidth - 250 * scale,
            pageHeight - 250 * scale, scale);
    drawBody(pdf, job, page);
    // Only the last page is signed, whatever its kind; in a report of one page that is also the
    // page with the logo.
    if (index + 1 == pages.size())
        drawSignature(pdf, job, texts);
}

void ReportWriter::drawHeader(PdfDocument& pdf, Job const& job, ReportTexts const& texts,
    std::string const& title, int number, int count) const
{
    addTitle(pdf, title);
    auto const& p = job.contents.paciente;
    Style const name { 11, true, ink };
    Style const small { 9, false, muted };
    std::string pageText = texts.pageNumber(number, count);
    // Measured first, because the page number stands at the right end of the session line. The
    // session text is cut to what remains, less a gap of 12.
    float pageTextWidth = pdf.textWidth(pageText, small);
    pdf.addText(pdf.fitText(p.nombre, name, headerRight - marginLeft), name, marginLeft, 780);
    std::string session = texts.session + " " + p.fechaSesion;
    if (auto arm = texts.armWord(p.brazo); !arm.empty())
        session += "  ·  " + arm;
    pdf.addText(
        pdf.fitText(session, small, headerRight - marginLeft - pageTextWidth - 12), small, marginLeft, 765);
    pdf.addText(pageText, small, headerRight - pageTextWidth, 765);
}

void ReportWriter::drawBody(PdfDocument& pdf, Job const& job, Page const& page) const
{
    switch (page.kind) {
    case Page::Kind::Patient:
        for (auto const& line : page.lines)
            pdf.addText(line.text, line.style, line.x, line.baseline);
        return;
    case Page::Kind::Progress:
        if (job.contents.progress)
            ProgressPages::draw(pdf, *job.contents.progress, page.measures,
                { marginLeft, marginRight - marginLeft, bodyTop, bodyBottom });
        return;
    case Page::Kind::Exercises: {
        // Snapshots are stored one place further on than the pairs: pair 0 uses paths[1], pair 2
        // uses paths[3].
        std::string const& snapshot = job.paths[page.pair + 1];
        if (snapshot.empty())
            Platform::Log::line(
                "ReportWriter: the page of pair " + std::to_string(page.pair + 1) + " has no snapshot");
        auto size = pdf.pictureSize(snapshot);
        // A picture without a usable size leaves the body empty but keeps the page, so the
        // numbering already planned still holds. The check also protects the divisions below.
        if (!size || size->width <= 0 || size->height <= 0)
            return;
        // As wide as the page allows, and shrunk further when it would reach the signature.
        float fit = std::min({ scale, (pageWidth - 2 * pictureLeft) / static_cast<float>(size->width),
            (bodyTop - bodyBottom) / static_cast<float>(size->height) });
        // Subtracting the drawn height puts the picture's top at bodyTop. The body is 625 high, so
        // a picture 1250 high is drawn at no more than 0.5 and ends at 110 or above.
        pdf.addPicture(snapshot, pictureLeft, bodyTop - static_cast<float>(size->height) * fit, fit);
        return;
    }
    }
}

void ReportWriter::drawSignature(PdfDocument& pdf, Job const& job, ReportTexts const& texts) const
{
    Style const caption { 10, true, ink };
    Style const name { 11, false, ink };
    float lineStart = marginLeft + pdf.textWidth(texts.assessedBy, caption) + 10;
    // The line is at least 220 long and reaches at least 330 from the margin, so that short
    // captions end at the same place. A caption 50 wide starts the line at 60 and ends it at 330;
    // one 110 wide gives 120 and 340.
    float lineEnd = std::max(lineStart + 220, marginLeft + 330);
    pdf.addText(texts.assessedBy, caption, marginLeft, signatureBaseline);
    // The name sits on the line; without one the line is left blank to sign.
    pdf.addLine(lineStart, signatureBaseline - 4, lineEnd, signatureBaseline - 4, 0.6f, muted);
    if (!job.contents.clinicianName.empty())
        pdf.addText(pdf.fitText(job.contents.clinicianName, name, lineEnd - lineStart - 8), name,
            lineStart + 4, signatureBaseline);
}

void ReportWriter::addTitle(PdfDocument& pdf, std::string const& text) const
{
    PdfDocument::CaptionCell cell;
    cell.text = text;
    cell.align = PdfDocument::CaptionCell::Align::Left;
    // The padding on both sides is added to the width, so the text itself keeps the full room of
    // the heading.
    cell.width = headerRight - marginLeft + 2 * 15 * scale;
    cell.bold = true;
    cell.fontSize = 46 * scale;
    cell.textColor = Color::rgb(0, 0, 0);
    cell.background = Color::rgb(0xff, 0xff, 0xff);
    cell.borderWidth = 0;
    cell.borderColor = Color::rgb(0xff, 0xff, 0xff);
    cell.padding = 15 * scale;
    // The text, not the cell, lines up with the rest of the heading.
    pdf.addCaptionCell(cell, marginLeft - cell.padding, pageHeight - 60 * scale);
}

// Returns an empty string when the file was saved, otherwise the document's error text.
std::string ReportWriter::write(Job const& job) const
{
    auto const texts = ReportTexts::of(m_language);
    PdfDocument pdf("Marevo", "TORVEX", false);
    auto pages = plan(pdf, job, texts);
    // Stops at the first page after which the document reports a failure, instead of drawing the
    // rest in vain.
    for (std::size_t i = 0; i < pages.size() && pdf.ok(); ++i)
        drawPage(pdf, job, texts, pages, i);
    return pdf.save(job.buildpath) ? std::string() : pdf.error();
}
