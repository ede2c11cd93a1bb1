#include "reports/pdfBuilder.h"

#include "platform/services/Log.h"
#include "platform/services/PdfDocument.h"

namespace {

// Spanish and English, page by page.
constexpr std::array<std::array<char const*, 2>, 4> titles { {
    { "Informe de dudodación de la mano", "Marevo report" },
    { "Toques", "Tapping" },
    { "Flexo-extensión", "Flexo-extension" },
    { "Coordinación", "Coordination" },
} };

} // namespace

void pdfBuilder::chooseLanguage(int leng)
{
    if (leng == 1)
        language = 0;
    else if (leng == 0)
        language = 1;
}

std::vector<int> pdfBuilder::pagesOf(Flags const& flags)
{
    std::vector<int> pages { 0 };
    for (int pair = 0; pair < 3; ++pair) {
        if (flags[2 * pair] || flags[2 * pair + 1])
            pages.push_back(pair + 1);
    }
    return pages;
}

void pdfBuilder::addPage(Platform::PdfDocument& pdf, int page, std::string const& resourcespath,
    Paths const& paths, std::string const& background)
{
    if (!pdf.addPage(pageWidth, pageHeight))
        return;
    pdf.addPicture(background, 0, 0);
    if (paths[page].empty())
        Platform::Log::line("pdfBuilder: page " + std::to_string(page + 1) + " has no snapshot");
    pdf.addPicture(paths[page], 40, 1035);
    addTitle(pdf, titles[page]);
    if (page == 0)
        pdf.addPicture(resourcespath + "/logo_informe.jpg", pageWidth - 250, pageHeight - 250);
}

void pdfBuilder::addTitle(Platform::PdfDocument& pdf, std::array<char const*, 2> const& languages)
{
    Platform::PdfDocument::CaptionCell cell;
    cell.text = language == 1 ? languages[1] : languages[0];
    cell.align = Platform::PdfDocument::CaptionCell::Align::Left;
    cell.width = static_cast<float>(static_cast<int>(pageWidth) / 2 - 60);
    cell.font = "Helvetica-Bold";
    cell.fontSize = 46;
    cell.textColor = Platform::Color::rgb(0, 0, 0);
    cell.background = white;
    cell.borderWidth = 0;
    cell.borderColor = white;
    cell.padding = 15;
    pdf.addCaptionCell(cell, 60, pageHeight - 60);
}

void pdfBuilder::buildPDF(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
    std::string const& background, std::string const& buildpath, int leng, Finished done)
{
    MV_ASSERT(!m_building, "pdfBuilder::buildPDF: wait for the running build to finish (see building())");
    m_building = true;
    startRoutine(build(resourcespath, ExerciseFinished, paths, background, buildpath, leng, std::move(done)));
}

Platform::Routine pdfBuilder::build(std::string resourcespath, Flags flags, Paths paths,
    std::string background, std::string buildpath, int leng, Finished done)
{
    chooseLanguage(leng);
    Platform::PdfDocument pdf("Marevo", "TORVEX", false);
    for (int page : pagesOf(flags)) {
        addPage(pdf, page, resourcespath, paths, background);
        if (!pdf.ok())
            break;
        co_await Platform::NextFrame {};
    }
    bool written = pdf.save(buildpath);
    m_building = false;
    if (done)
        done(written, written ? std::string() : pdf.error());
}

std::string pdfBuilder::buildNow(std::string const& resourcespath, Flags const& ExerciseFinished,
    Paths const& paths, std::string const& background, std::string const& buildpath, int leng)
{
    chooseLanguage(leng);
    Platform::PdfDocument pdf("Marevo", "TORVEX", false);
    for (int page : pagesOf(ExerciseFinished))
        addPage(pdf, page, resourcespath, paths, background);
    return pdf.save(buildpath) ? std::string() : pdf.error();
}
