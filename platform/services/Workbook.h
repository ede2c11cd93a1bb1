#pragma once

#include "platform/services/Clock.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A spreadsheet workbook (.xlsx) built sheet by sheet and written to a file in one piece.
// Cells are typed: text is always text (a value such as "=1+2" is never a formula),
// numbers are numeric cells and dates are date cells that show in the given format, so a
// spreadsheet in any language reads them the same way. Rows and columns count from 0.
// Writing can fail (a full disk, a read-only folder): save() returns false and logs why,
// and a file that existed under the name is left as it was.
class Workbook {
public:
    using SheetId = int;

    Workbook();
    ~Workbook();
    Workbook(Workbook const&) = delete;
    Workbook& operator=(Workbook const&) = delete;

    // A new sheet at the end. Spreadsheets refuse some names (longer than 31 characters,
    // holding []:*?/\ or repeating another sheet's name in any case), so the name is
    // made acceptable: those characters become "_", it is shortened, and a repeated name
    // gets " (2)", " (3)" ...; sheetName() tells the name it got. A suffix (a repetition
    // number) stays whole: the name before it is what is shortened.
    SheetId addSheet(std::string const& name, std::string const& suffix = {});
    std::string const& sheetName(SheetId sheet) const;
    int sheetCount() const;

    // Text in UTF-8; control characters other than tab and line feed become spaces, and
    // text longer than a cell holds (32767 characters) is cut.
    void setText(SheetId sheet, int row, int column, std::string const& text, bool bold = false);
    // A value that is not finite (NaN, infinity) has no numeric cell: the cell stays empty
    // and a log line says so. numberFormat is a spreadsheet format such as "0.0"; empty
    // keeps the general format.
    void setNumber(SheetId sheet, int row, int column, double value, std::string const& numberFormat = {});
    // A day that the calendar does not have, a time that the day does not have, or a year
    // the file format has no dates for (before 1900, after 9999) leaves the cell empty and
    // logs a line. The format is a spreadsheet date format such as "dd/mm/yyyy hh:mm".
    void setDate(SheetId sheet, int row, int column, Clock::LocalDateTime const& value,
        std::string const& dateFormat = "yyyy-mm-dd hh:mm");
    // Width in characters of the default font.
    void setColumnWidth(SheetId sheet, int column, double width);

    // Writes through a temporary file renamed into place.
    bool save(std::string const& path);
    std::string const& error() const { return m_error; }

    // The most rows and columns a sheet holds.
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;

private:
    struct Impl;
    void checkCell(char const* function, SheetId sheet, int row, int column) const;
    bool fail(std::string reason);

    std::unique_ptr<Impl> m_impl;
    std::string m_error;
};

} // namespace Platform
