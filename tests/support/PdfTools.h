#pragma once

#include <string>
#include <vector>

namespace Testing {

// Runs one of the PDF tools of poppler-utils or qpdf on a file and returns what it
// printed (standard output and error together); `exitCode` receives its status.
std::string runTool(
    std::string const& program, std::vector<std::string> const& arguments, int* exitCode = nullptr);

// The value of one "Key:   value" line of pdfinfo.
std::string pdfInfo(std::string const& pdf, std::string const& key);
// The text of the whole document, in UTF-8.
std::string pdfText(std::string const& pdf);
// The lines of pdffonts that list a font, without its heading.
std::vector<std::string> pdfFontLines(std::string const& pdf);
// The text of one page (from 1).
std::string pdfText(std::string const& pdf, int page);
// Every run of blanks and line breaks made one space: text wrapped over lines reads as it
// was written.
std::string collapseSpaces(std::string const& text);

} // namespace Testing
