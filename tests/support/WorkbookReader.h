#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// A workbook as openpyxl reads it back, so that tests see what a spreadsheet would.
struct WorkbookCell {
    // openpyxl's data type: "s" text, "n" number, "d" date, "f" formula, "b" boolean.
    std::string type;
    std::string text; // the text, the number as Python prints it, or the date as ISO 8601
    double number { 0 };
    std::string numberFormat;
    bool bold { false };
};

struct WorkbookSheet {
    std::string name;
    // By (row, column), both counted from 0; empty cells are absent.
    std::map<std::pair<int, int>, WorkbookCell> cells;
    // By column from 0, in characters; only the columns given a width.
    std::map<int, double> widths;

    WorkbookCell const* at(int row, int column) const;
    // The text of a cell, "" when it is empty.
    std::string textAt(int row, int column) const;
};

struct ReadWorkbook {
    bool ok { false };
    std::string error; // what python3 or openpyxl said when the file did not open
    std::vector<WorkbookSheet> sheets;

    WorkbookSheet const* sheet(std::string const& name) const;
};

ReadWorkbook readWorkbook(std::string const& path);

} // namespace Testing
