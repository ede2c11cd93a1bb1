#include "platform/services/Workbook.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTime>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

namespace Platform {

namespace {

constexpr int maxSheetNameLength = 31;
constexpr int maxTextLength = 32767;

struct Cell {
    enum class Kind {
        Text,
        Number,
        Date,
    };
    Kind kind { Kind::Text };
    int row { 0 };
    int column { 0 };
    std::string text;
    double number { 0 };
    Clock::LocalDateTime date;
    std::string format;
    bool bold { false };
};

struct Sheet {
    std::string name;
    std::vector<Cell> cells;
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
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text.toStdString();
}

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

QString fitSheetName(QString name, QString const& suffix)
{
    auto room = maxSheetNameLength - suffix.size();
    if (name.size() > room) {
        name.truncate(room);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
        name = name.trimmed();
    }
    return name + suffix;
}

} // namespace

struct Workbook::Impl {
    std::vector<Sheet> sheets;
};

Workbook::Workbook()
    : m_impl(std::make_unique<Impl>())
{
}

Workbook::~Workbook() = default;

Workbook::SheetId Workbook::addSheet(std::string const& name)
{
    auto base = sheetNameText(name);
    auto taken = [this](QString const& candidate) {
        for (auto const& s : m_impl->sheets) {
            if (QString::fromStdString(s.name).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    auto chosen = fitSheetName(base, {});
    for (int n = 2; taken(chosen); ++n)
        chosen = fitSheetName(base, QStringLiteral(" (%1)").arg(n));
    m_impl->sheets.push_back({ chosen.toStdString(), {}, {} });
    return static_cast<SheetId>(m_impl->sheets.size() - 1);
}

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

void Workbook::setText(SheetId sheet, int row, int column, std::string const& text, bool bold)
{
    checkCell("Workbook::setText", sheet, row, column);
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.row = row;
    cell.column = column;
    cell.text = cellText(text);
    cell.bold = bold;
    m_impl->sheets[static_cast<std::size_t>(sheet)].cells.push_back(std::move(cell));
}

void Workbook::setNumber(SheetId sheet, int row, int column, double value, std::string const& numberFormat)
{
    checkCell("Workbook::setNumber", sheet, row, column);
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
    cell.format = numberFormat;
    m_impl->sheets[static_cast<std::size_t>(sheet)].cells.push_back(std::move(cell));
}

void Workbook::setDate(
    SheetId sheet, int row, int column, Clock::LocalDateTime const& value, std::string const& dateFormat)
{
    checkCell("Workbook::setDate", sheet, row, column);
    MV_ASSERT(!dateFormat.empty(), "Workbook::setDate: give a date format such as \"dd/mm/yyyy\"");
    bool const valid = QDate::isValid(value.year, value.month, value.day)
        && QTime::isValid(value.hour, value.minute, value.second);
    // The file format counts days from 1900; later than 9999 it has no dates.
    if (!valid || value.year < 1900 || value.year > 9999) {
        Log::line("Workbook: an invalid date is left out of sheet \"" + sheetName(sheet) + "\", row "
            + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
        return;
    }
    Cell cell;
    cell.kind = Cell::Kind::Date;
    cell.row = row;
    cell.column = column;
    cell.date = value;
    cell.format = dateFormat;
    m_impl->sheets[static_cast<std::size_t>(sheet)].cells.push_back(std::move(cell));
}

void Workbook::setColumnWidth(SheetId sheet, int column, double width)
{
    checkCell("Workbook::setColumnWidth", sheet, 0, column);
    MV_ASSERT(width >= 0 && width <= 255, "Workbook::setColumnWidth: give a width from 0 to 255 characters");
    m_impl->sheets[static_cast<std::size_t>(sheet)].widths[column] = width;
}

bool Workbook::fail(std::string reason)
{
    Log::line("Workbook: " + reason);
    m_error = std::move(reason);
    return false;
}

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
    lxw_workbook* book = workbook_new(built.c_str());
    if (!book)
        return fail("cannot start the workbook for " + path);

    std::map<std::pair<bool, std::string>, lxw_format*> formats;
    auto formatFor = [&](bool bold, std::string const& numberFormat) -> lxw_format* {
        if (!bold && numberFormat.empty())
            return nullptr;
        auto& format = formats[{ bold, numberFormat }];
        if (!format) {
            format = workbook_add_format(book);
            if (bold)
                format_set_bold(format);
            if (!numberFormat.empty())
                format_set_num_format(format, numberFormat.c_str());
        }
        return format;
    };

    // A workbook without sheets is one that spreadsheets refuse to open.
    if (m_impl->sheets.empty())
        addSheet("Sheet");
    std::string problem;
    auto check = [&problem](lxw_error status, std::string const& what) {
        if (status != LXW_NO_ERROR && problem.empty())
            problem = what + ": " + lxw_strerror(status);
    };
    for (auto const& sheet : m_impl->sheets) {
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
                          worksheet, row, column, cell.text.c_str(), formatFor(cell.bold, {})),
                    "cannot write a text cell of \"" + sheet.name + "\"");
                break;
            case Cell::Kind::Number:
                check(worksheet_write_number(
                          worksheet, row, column, cell.number, formatFor(false, cell.format)),
                    "cannot write a number cell of \"" + sheet.name + "\"");
                break;
            case Cell::Kind::Date: {
                auto const& d = cell.date;
                lxw_datetime when { d.year, d.month, d.day, d.hour, d.minute, static_cast<double>(d.second) };
                check(worksheet_write_datetime(worksheet, row, column, &when, formatFor(false, cell.format)),
                    "cannot write a date cell of \"" + sheet.name + "\"");
                break;
            }
            }
        }
    }
    lxw_error closed = workbook_close(book);
    if (!problem.empty())
        return fail("not writing " + path + ": " + problem);
    if (closed != LXW_NO_ERROR)
        return fail("cannot build " + path + ": " + lxw_strerror(closed));

    QFile file(QString::fromStdString(built));
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read the built workbook for " + path + ": " + file.errorString().toStdString());
    auto bytes = file.readAll();
    if (!AtomicFile::write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return fail("cannot write " + path);
    return true;
}

} // namespace Platform
