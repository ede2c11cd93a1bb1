#pragma once

#include <string>

namespace Platform {

// The TrueType files of a document's text: the house font and a fallback for the
// characters it lacks, each in two weights.
struct PdfFontFiles {
    std::string regular;
    std::string bold;
    std::string fallbackRegular;
    std::string fallbackBold;

    // Open Sans (the interface's typeface) and DejaVu Sans, where Debian installs them.
    static PdfFontFiles house();
};

} // namespace Platform
