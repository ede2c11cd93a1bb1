#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "reports/PatientPages.h"
#include "reports/ReportContents.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Platform {
class PdfDocument;
}

struct ReportTexts;

// Writes the session report on A4 pages: the patient page as text (continued on further
// pages when the observations are long), then one page per exercise pair with results,
// showing that tab's snapshot, and when the patient has more than one session, the
// progress pages with a chart per value of the session's exercises. Every page lies over the background
// picture and is headed with its title, the patient's name, the session's date and arm, and its number; the
// last ends with the signature line. The build runs across frames, a page a frame, and
// ends by reporting whether the file was written.
class pdfBuilder : public Platform::Component {
public:
    using Flags = std::array<bool, 6>;
    using Paths = std::array<std::string, 4>;
    using Finished = std::function<void(bool written, std::string const& reason)>;

    // A4 in points; the pictures, drawn for a 1920-unit page of the same proportions,
    // are scaled by `scale`.
    static constexpr float pageWidth = 595;
    static constexpr float pageHeight = 842;
    static constexpr float scale = pageWidth / 1920;

    // One page of the report. A new kind of page is a new Kind, planned in plan() and
    // drawn in drawBody().
    struct Page {
        enum class Kind {
            Patient,
            Exercises,
            Progress,
        };
        Kind kind { Kind::Patient };
        int pair { 0 }; // Exercises: 0 for exercises 0-1, 1 for 2-3, 2 for 4-5
        PatientPages::Page lines; // Patient: the text laid out
        std::vector<PatientHistory::Measure> measures; // Progress: the charts on it
    };

    // `leng` is the application's language index (0 English, 1 Spanish); `done` is
    // called once, when the file is written or when the build has failed. The patient
    // page shows `contents` as it is at the call.
    void buildPDF(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng, Finished done);
    // The same build in one go, for benchmarks; the reason of a failure, or "".
    std::string buildNow(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng);

    bool building() const { return m_building; }

    ReportContents contents;
    // 0 Spanish titles, 1 English ones.
    int language { 0 };
    Platform::Color white { Platform::Color::rgb(0xff, 0xff, 0xff) };

private:
    struct Job {
        std::string resourcespath;
        Flags flags;
        Paths paths;
        std::string background;
        std::string buildpath;
        ReportContents contents;
    };
    Platform::Routine build(Job job, int leng, Finished done);
    void chooseLanguage(int leng);
    std::vector<Page> plan(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts) const;
    void drawPage(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts,
        std::vector<Page> const& pages, std::size_t index);
    void drawHeader(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts,
        std::string const& title, int number, int count);
    void drawBody(Platform::PdfDocument& pdf, Job const& job, Page const& page);
    void drawSignature(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts);
    void addTitle(Platform::PdfDocument& pdf, std::string const& text);

    bool m_building { false };
};
