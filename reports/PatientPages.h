#pragma once

#include "platform/services/PdfDocument.h"
#include "reports/ReportContents.h"
#include "reports/ReportTexts.h"

#include <string>
#include <vector>

// Lays out the report's patient page as text: the name, then sex, age, session date and
// arm side by side, the pathology and both observations, each under its caption and
// wrapped to the column. What does not fit goes on further pages, where the field that
// was cut goes on under its caption marked as continued.
class PatientPages {
public:
    struct Line {
        std::string text;
        Platform::PdfDocument::TextStyle style;
        float x { 0 };
        float baseline { 0 };
    };
    using Page = std::vector<Line>;

    // The body of each page lies between `top` and `bottom`, from `left`, `width` wide.
    struct Area {
        float left { 0 };
        float width { 0 };
        float top { 0 };
        float bottom { 0 };
    };

    // `sexWord` is the patient's sex in the report's language.
    static std::vector<Page> layOut(Platform::PdfDocument& pdf, ReportContents const& contents,
        ReportTexts const& texts, std::string const& sexWord, Area const& area);
};
