/*
 * Runs the embedded Python script on a workbook and turns the JSON it prints into sheets, cells
 * and column widths. The call blocks until the script has ended, and `ok` turns true at the very
 * end, so a caller checks it before the sheets. The lookups then search that result in memory and
 * need no further process.
 */
#include "support/WorkbookReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace Testing {

namespace {

// Prints every sheet as JSON: its name, its column widths and every cell that holds a value.
constexpr char const* dumpScript = R"(
import datetime, json, sys
import openpyxl
from openpyxl.utils import column_index_from_string
book = openpyxl.load_workbook(sys.argv[1], data_only=False)
out = []
for ws in book.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date)):
                text, number = v.isoformat(), 0
            elif isinstance(v, (int, float)) and not isinstance(v, bool):
                text, number = repr(v), float(v)
            else:
                text, number = str(v), 0
            cells.append({"row": c.row - 1, "column": c.column - 1, "type": c.data_type,
                          "text": text, "number": number, "format": c.number_format,
                          "bold": bool(c.font and c.font.b)})
    widths = {}
    for letter, dim in ws.column_dimensions.items():
        if dim.customWidth and dim.width is not None:
            for col in range(dim.min or column_index_from_string(letter), (dim.max or column_index_from_string(letter)) + 1):
                widths[str(col - 1)] = dim.width
    out.append({"name": ws.title, "cells": cells, "widths": widths})
print(json.dumps(out))
)";

} // namespace

// Null for an empty cell, since the script leaves those out. The pointer leads into the sheet's
// own map and dies with it.
WorkbookCell const* WorkbookSheet::at(int row, int column) const
{
    auto found = cells.find({ row, column });
    return found == cells.end() ? nullptr : &found->second;
}

// An empty cell and one holding an empty text both give ""; at() tells them apart.
std::string WorkbookSheet::textAt(int row, int column) const
{
    auto const* cell = at(row, column);
    return cell ? cell->text : std::string();
}

WorkbookSheet const* ReadWorkbook::sheet(std::string const& name) const
{
    // The result points into `sheets`, so the ReadWorkbook has to outlive it.
    for (auto const& s : sheets) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

ReadWorkbook readWorkbook(std::string const& path)
{
    ReadWorkbook result;
    QProcess process;
    // The system's Python, which has openpyxl; a python3 earlier on PATH may not.
    process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(dumpScript), QString::fromStdString(path) });
    // A script still running after 60 s takes the same exit as one that never started.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        result.error = "/usr/bin/python3 did not run";
        return result;
    }
    // Standard output alone is parsed, so a Python warning on the error channel cannot spoil the
    // JSON.
    auto output = process.readAllStandardOutput();
    if (process.exitCode() != 0) {
        // A file that openpyxl cannot load ends the script with a traceback, which becomes the
        // error text.
        result.error = process.readAllStandardError().toStdString();
        return result;
    }
    auto document = QJsonDocument::fromJson(output);
    for (auto const& s : document.array()) {
        auto object = s.toObject();
        WorkbookSheet sheet;
        sheet.name = object.value("name").toString().toStdString();
        for (auto const& c : object.value("cells").toArray()) {
            auto o = c.toObject();
            WorkbookCell cell;
            cell.type = o.value("type").toString().toStdString();
            cell.text = o.value("text").toString().toStdString();
            // The script sends 0 here for anything but a number; a date or a formula is found in
            // `text`.
            cell.number = o.value("number").toDouble();
            cell.numberFormat = o.value("format").toString().toStdString();
            cell.bold = o.value("bold").toBool();
            // The script has already taken 1 off both: cell B3 arrives as row 2, column 1.
            sheet.cells[{ o.value("row").toInt(), o.value("column").toInt() }] = cell;
        }
        // JSON keys are strings, hence toInt. The script spreads a width set for a range: columns
        // 2 to 4 arrive as keys "1", "2" and "3".
        auto widths = object.value("widths").toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths[it.key().toInt()] = it.value().toDouble();
        result.sheets.push_back(std::move(sheet));
    }
    result.ok = true;
    return result;
}

} // namespace Testing
