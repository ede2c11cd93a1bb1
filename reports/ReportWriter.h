#pragma once

#include "platform/engine/Geometry.h"
#include "reports/PatientPages.h"
#include "reports/ReportContents.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class PdfDocument;
}

struct ReportTexts;

// The session report drawn on A4 pages and written: the patient page as text (continued
// on further pages when the observations are long), then one page per exercise pair with
// results, showing that tab's snapshot, and when the patient has more than one session,
// the progress pages with a chart per value of the session's exercises. Every page lies
// over the background picture and is headed with its title, the patient's name, the
// session's date and arm, and its number; the last ends with the signature line. It holds
// only what its job gives it, so that the report is made and written on the worker thread.
class ReportWriter {
public:
    using Flags = std::array<bool, 6>;
    using Paths = std::array<std::string, 4>;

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

    struct Job {
        std::string resourcespath;
        Flags flags;
        Paths paths; // the tab snapshots
        std::string background;
        std::string buildpath; // the report's file
        ReportContents contents;
    };

    // `language`: 0 Spanish titles, 1 English ones.
    explicit ReportWriter(int language)
        : m_language(language)
    {
    }

    // Makes the whole report and writes it through a temporary renamed into place: the
    // reason of a failure, or "" once the file is written.
    std::string write(Job const& job) const;

private:
    std::vector<Page> plan(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts) const;
    void drawPage(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts,
        std::vector<Page> const& pages, std::size_t index) const;
    void drawHeader(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts,
        std::string const& title, int number, int count) const;
    void drawBody(Platform::PdfDocument& pdf, Job const& job, Page const& page) const;
    void drawSignature(Platform::PdfDocument& pdf, Job const& job, ReportTexts const& texts) const;
    void addTitle(Platform::PdfDocument& pdf, std::string const& text) const;

    int m_language;
};
