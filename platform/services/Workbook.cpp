/*
 * Collects sheets, cells and column widths in memory and turns them into an .xlsx file only in
 * save(). The setters check the position, clean or refuse the value and append a Cell, which
 * refers by index to the texts, dates and formats kept beside it. save() sorts the cells of each
 * sheet, passes them to libxlsxwriter, which builds the file in a temporary folder, and gives the
 * finished bytes to AtomicFile for the final path. A number or date that cannot be stored is
 * logged and left out, while an error in save() ends it through fail().
 */
#include "platform/services/Workbook.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <xlsxwriter.h>

namespace Platform {

namespace {

// This limit and the next are compared with QString sizes, so they count UTF-16 units: a character
// outside the basic plane counts as two.
constexpr int maxSheetNameLength = 31;
constexpr int maxTextLength = 32767;

// A touch log gives a sheet hundreds of thousands of numeric cells, so a cell is kept
// small: its text or date stands in a list of the sheet, and its format in a list of the
// workbook, each by its place.
struct Cell {
    enum class Kind : std::uint8_t {
        Text,
        Number,
        Date,
    };
    int row { 0 };
    int column { 0 };
    Kind kind { Kind::Text };
    bool bold { false };
    std::uint16_t format { 0 }; // 0 is the general format
    std::uint32_t item { 0 }; // the text's or the date's place in its list
    double number { 0 };
};

// The item of a text cell is an index into texts, that of a date cell an index into dates. Both
// lists only grow and sorting moves the cells alone, so the indexes stay valid.
struct Sheet {
    std::string name;
    std::vector<Cell> cells;
    std::vector<std::string> texts;
    std::vector<Clock::LocalDateTime> dates;
    std::map<int, double> widths;
};

// Characters as a cell shows them: valid UTF-8, no control characters but tab and line
// feed (the file's XML cannot hold most of them), at most the length a cell holds.
std::string cellText(std::string const& utf8)
{
    auto text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (auto& c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            c = u' ';
    }
    if (text.size() > maxTextLength) {
        text.truncate(maxTextLength);
        // The cut can fall inside a surrogate pair; its first half alone has no valid UTF-8 form,
        // so it goes too.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text.toStdString();
}

// Replaces what a sheet name may not contain but leaves the length to fitSheetName(). "'Q1/Q2'"
// becomes "Q1_Q2", and a name of nothing but apostrophes or blanks becomes "Sheet".
QString sheetNameText(std::string const& wanted)
{
    auto name = QString::fromStdString(cellText(wanted)).simplified();
    for (auto& c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    }
    // An apostrophe cannot begin or end a sheet's name.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    return name;
}

// Shortens the name and never the suffix, since the suffix is what tells sheets apart: with "
// (2)", 27 units remain for the name. The caller must keep the suffix short enough to leave room.
QString fitSheetName(QString name, QString const& suffix)
{
    auto room = maxSheetNameLength - suffix.size();
    if (name.size() > room) {
        name.truncate(room);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
        // The cut may leave a blank at the end, which would otherwise stand before the suffix.
        name = name.trimmed();
    }
    return name + suffix;
}

} // namespace

struct Workbook::Impl {
    std::vector<Sheet> sheets;
    // Number and date formats by their place; the first is the general format.
    std::vector<std::string> formats { std::string() };

    // Gives the place of a format and adds it on first use, so equal formats share one entry and
    // the empty string finds place 0. The search is linear and runs for each number and date
    // stored, which suits a short list. The place has to fit the 16 bits of Cell::format, hence
    // the limit.
    std::uint16_t format(std::string const& numberFormat)
    {
        auto found = std::find(formats.begin(), formats.end(), numberFormat);
        if (found != formats.end())
            return static_cast<std::uint16_t>(found - formats.begin());
        MV_ASSERT(formats.size() < 0xffff, "Workbook: use fewer than 65535 number formats");
        formats.push_back(numberFormat);
        return static_cast<std::uint16_t>(formats.size() - 1);
    }
};

Workbook::Workbook()
    : m_impl(std::make_unique<Impl>())
{
}

Workbook::~Workbook() = default;

Workbook::SheetId Workbook::addSheet(std::string const& name, std::string const& suffix)
{
    // Cleaned like the name but not trimmed, so a blank that sets the suffix off from the name
    // survives. Apostrophes are replaced here because the suffix can end the sheet's name.
    auto kept = QString::fromStdString(cellText(suffix));
    for (auto& c : kept) {
        if (QStringView(u"[]:*?/\\'").contains(c))
            c = u'_';
    }
    // Leaves space for the counter below: a suffix of 25 units and " (2)" take 29 of the 31, so
    // two units of the name remain.
    MV_ASSERT(
        kept.size() < maxSheetNameLength - 5, "Workbook::addSheet: keep the suffix to a few characters");
    auto base = sheetNameText(name);
    // Case is ignored because spreadsheets treat "Data" and "data" as the same sheet name.
    auto taken = [this](QString const& candidate) {
        for (auto const& s : m_impl->sheets) {
            if (QString::fromStdString(s.name).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    auto chosen = fitSheetName(base, kept);
    // Each try starts again from the full base, so counters do not pile up and the name is cut to
    // suit the longer suffix: "Data", "Data (2)", "Data (3)".
    for (int n = 2; taken(chosen); ++n)
        chosen = fitSheetName(base, kept + QStringLiteral(" (%1)").arg(n));
    m_impl->sheets.push_back({ chosen.toStdString(), {}, {}, {}, {} });
    // The id is the index in the list; sheets are never removed or reordered, so it stays valid as
    // long as the workbook.
    return static_cast<SheetId>(m_impl->sheets.size() - 1);
}

// The reference points into the list of sheets, so a later addSheet() can invalidate it; copy the
// name to keep it longer.
std::string const& Workbook::sheetName(SheetId sheet) const
{
    MV_ASSERT(
        sheet >= 0 && sheet < sheetCount(), "Workbook::sheetName: pass a sheet that addSheet() returned");
    return m_impl->sheets[static_cast<std::size_t>(sheet)].name;
}

int Workbook::sheetCount() const
{
    return static_cast<int>(m_impl->sheets.size());
}

void Workbook::checkCell(char const* function, SheetId sheet, int row, int column) const
{
    MV_ASSERT(sheet >= 0 && sheet < sheetCount(),
        std::string(function) + ": pass a sheet that addSheet() returned");
    MV_ASSERT(row >= 0 && row < maxRows && column >= 0 && column < maxColumns,
        std::string(function)
            + ": keep the row below Workbook::maxRows and the column below Workbook::maxColumns");
}

// Appends without looking for an earlier cell at the same place; the order of the calls is what
// later lets save() prefer the newer value.
void Workbook::setText(SheetId sheet, int row, int column, std::string const& text, bool bold)
{
    checkCell("Workbook::setText", sheet, row, column);
    auto& s = m_impl->sheets[static_cast<std::size_t>(sheet)];
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.row = row;
    cell.column = column;
    cell.bold = bold;
    cell.item = static_cast<std::uint32_t>(s.texts.size());
    s.texts.push_back(cellText(text));
    s.cells.push_back(cell);
}

void Workbook::setNumber(SheetId sheet, int row, int column, double value, std::string const& numberFormat)
{
    checkCell("Workbook::setNumber", sheet, row, column);
    // A numeric cell cannot hold NaN or infinity. The cell is skipped, so a value set there
    // earlier stays; the log counts rows and columns from 1, as a spreadsheet numbers its rows.
    if (!std::isfinite(value)) {
        Log::line("Workbook: a value that is not a number is left out of sheet \"" + sheetName(sheet)
            + "\", row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
        return;
    }
    Cell cell;
    cell.kind = Cell::Kind::Number;
    cell.row = row;
    cell.column = column;
    cell.number = value;
    cell.format = m_impl->format(numberFormat);
    m_impl->sheets[static_cast<std::size_t>(sheet)].cells.push_back(cell);
}

void Workbook::setDate(
    SheetId sheet, int row, int column, Clock::LocalDateTime const& value, std::string const& dateFormat)
{
    checkCell("Workbook::setDate", sheet, row, column);
    MV_ASSERT(!dateFormat.empty(), "Workbook::setDate: give a date format such as \"dd/mm/yyyy\"");
    // Checked against the calendar, so 30 February is refused as well as a month of 13.
    bool const valid = QDate::isValid(value.year, value.month, value.day)
        && QTime::isValid(value.hour, value.minute, value.second);
    // The file format counts days from 1900; later than 9999 it has no dates.
    if (!valid || value.year < 1900 || value.year > 9999) {
        Log::line("Workbook: an invalid date is left out of sheet \"" + sheetName(sheet) + "\", row "
            + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
        return;
    }
    auto& s = m_impl->sheets[static_cast<std::size_t>(sheet)];
    Cell cell;
    cell.kind = Cell::Kind::Date;
    cell.row = row;
    cell.column = column;
    cell.format = m_impl->format(dateFormat);
    cell.item = static_cast<std::uint32_t>(s.dates.size());
    s.dates.push_back(value);
    s.cells.push_back(cell);
}

// Row 0 only fills the row argument of checkCell(). A second width for the same column replaces
// the first.
void Workbook::setColumnWidth(SheetId sheet, int column, double width)
{
    checkCell("Workbook::setColumnWidth", sheet, 0, column);
    MV_ASSERT(width >= 0 && width <= 255, "Workbook::setColumnWidth: give a width from 0 to 255 characters");
    m_impl->sheets[static_cast<std::size_t>(sheet)].widths[column] = width;
}

// Returns false in every case, so that save() can log, store the reason and leave in one
// statement. The reason is logged before it is moved into m_error.
bool Workbook::fail(std::string reason)
{
    Log::line("Workbook: " + reason);
    m_error = std::move(reason);
    return false;
}

// Can be called again after more cells are set: the cells stay in memory, and new ones are
// appended behind the sorted ones, so they still count as later. Saving a workbook without sheets
// adds one that remains in it.
bool Workbook::save(std::string const& path)
{
    m_error.clear();
    // The library writes only to a named file; it is built in a private folder and its
    // bytes then go to the final name in one piece.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(
            "cannot make a temporary folder for " + path + ": " + scratch.errorString().toStdString());
    auto built = QFile::encodeName(scratch.filePath(QStringLiteral("workbook.xlsx"))).toStdString();
    auto scratchPath = QFile::encodeName(scratch.path()).toStdString();
    // Row by row, each row going to a file in the private folder once the next begins,
    // so that a long touch log does not sit in memory a second time.
    lxw_workbook_options options {};
    // In this mode the library cannot go back to a row it has already written out, so the cells
    // must be sorted by row before they are passed on.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratchPath.data();
    lxw_workbook* book = workbook_new_opt(built.c_str(), &options);
    if (!book)
        return fail("cannot start the workbook for " + path);

    // A format belongs to the book that created it, so this map lasts for one save() only. Each
    // pair of boldness and number format is created once, and a plain cell gets null, the
    // library's default format.
    std::map<std::pair<bool, std::uint16_t>, lxw_format*> formats;
    auto formatFor = [&](bool bold, std::uint16_t numberFormat) -> lxw_format* {
        if (!bold && numberFormat == 0)
            return nullptr;
        // For a new pair the lookup itself inserts a null pointer, which the test below then fills
        // through the reference.
        auto& format = formats[{ bold, numberFormat }];
        if (!format) {
            format = workbook_add_format(book);
            if (bold)
                format_set_bold(format);
            if (numberFormat != 0)
                format_set_num_format(format, m_impl->formats[numberFormat].c_str());
        }
        return format;
    };

    // A workbook without sheets is one that spreadsheets refuse to open.
    if (m_impl->sheets.empty())
        addSheet("Sheet");
    // Errors are noted and not returned at once, because workbook_close() has to run to free the
    // book. Only the first is kept, as later ones may merely follow from it.
    std::string problem;
    auto check = [&problem](lxw_error status, std::string const& what) {
        if (status != LXW_NO_ERROR && problem.empty())
            problem = what + ": " + lxw_strerror(status);
    };
    for (auto& sheet : m_impl->sheets) {
        // The rows go in order; a cell written twice keeps the later value.
        std::stable_sort(sheet.cells.begin(), sheet.cells.end(), [](Cell const& a, Cell const& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        lxw_worksheet* worksheet = workbook_add_worksheet(book, sheet.name.c_str());
        if (!worksheet) {
            problem = "cannot add the sheet \"" + sheet.name + "\"";
            break;
        }
        for (auto const& [column, width] : sheet.widths) {
            auto c = static_cast<lxw_col_t>(column);
            check(worksheet_set_column(worksheet, c, c, width, nullptr), "cannot set a column's width");
        }
        for (auto const& cell : sheet.cells) {
            auto row = static_cast<lxw_row_t>(cell.row);
            auto column = static_cast<lxw_col_t>(cell.column);
            switch (cell.kind) {
            case Cell::Kind::Text:
                check(worksheet_write_string(
                          worksheet, row, column, sheet.texts[cell.item].c_str(), formatFor(cell.bold, 0)),
                    "cannot write a text cell of \"" + sheet.name + "\"");
                break;
            case Cell::Kind::Number:
                check(worksheet_write_number(
                          worksheet, row, column, cell.number, formatFor(false, cell.format)),
                    "cannot write a number cell of \"" + sheet.name + "\"");
                break;
            case Cell::Kind::Date: {
                // setDate() asks for a format that is not empty, so the place is not 0 and the
                // cell gets a date format. Without one a spreadsheet would show the bare day
                // count, 45000 for 15 March 2023.
                auto const& d = sheet.dates[cell.item];
                lxw_datetime when { d.year, d.month, d.day, d.hour, d.minute, static_cast<double>(d.second) };
                check(worksheet_write_datetime(worksheet, row, column, &when, formatFor(false, cell.format)),
                    "cannot write a date cell of \"" + sheet.name + "\"");
                break;
            }
            }
        }
    }
    // Builds the file and frees the book with its worksheets and formats, so none of those
    // pointers may be used from here on. A problem noted earlier is reported ahead of an error
    // from closing.
    lxw_error closed = workbook_close(book);
    if (!problem.empty())
        return fail("not writing " + path + ": " + problem);
    if (closed != LXW_NO_ERROR)
        return fail("cannot build " + path + ": " + lxw_strerror(closed));

    QFile file(QString::fromStdString(built));
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read the built workbook for " + path + ": " + file.errorString().toStdString());
    auto bytes = file.readAll();
    // The first step that touches the final path, so a failure before it leaves an existing file
    // there as it was. The temporary folder goes when scratch leaves scope.
    if (!AtomicFile::write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return fail("cannot write " + path);
    return true;
}

} // namespace Platform
