/*
 * Builds an Excel workbook from a patient's history and saves it. `write` first makes sure the
 * folder exists, then fills one sheet per exercise in id order and the sheet that compares the
 * arms, and saves last. The numbers come from PatientHistory, the captions from MeasureCaption and
 * the dictionary pieces P and T, and the number formats from ProgressNumbers. A value the history
 * does not give leaves its cell empty instead of holding 0.
 */
#include "reports/HistoryWorkbook.h"

#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/services/Workbook.h"
#include "reports/MeasureCaption.h"
#include "reports/ProgressNumbers.h"
#include "reports/ResultsTable.h"

#include <charconv>
#include <filesystem>

using Platform::Workbook;

namespace {

// The number as stored, so that a cell holds 0.21 and not the float nearest to it; its
// format shows it with the screen's decimals.
double asShown(float v)
{
    // Widening the float 0.21 straight to double gives about 0.20999999; going through its text
    // gives the double 0.21. If the text cannot be parsed, from_chars leaves `shown` as it was, so
    // the widened float remains.
    std::string const text = Platform::Numbers::formatFloat(v);
    double shown = v;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

std::string armName(int arm, std::vector<std::string> const& P)
{
    // Arms are 0 for left and 1 for right, so their names are pieces 8 and 9 of P; -1, an unknown
    // arm, gives an empty cell.
    return arm < 0 ? std::string() : Platform::Text::piece(P, 8 + arm);
}

constexpr char const* dateFormat = "dd/mm/yyyy hh:mm";

// Fills the heading row and then one row per session that holds a run of exercise `id`, in the
// order of `history.sessions()`, so undated sessions come last.
void exerciseSheet(Workbook& book, int id, PatientHistory const& history, std::vector<std::string> const& P,
    std::vector<std::string> const& T, std::string const& names)
{
    auto sheet = book.addSheet(Platform::Text::part(names, ';', id));
    book.setText(sheet, 0, 0, Platform::Text::piece(P, 20), true);
    book.setText(sheet, 0, 1, Platform::Text::piece(P, 21), true);
    book.setColumnWidth(sheet, 0, 17);
    auto const* table = ResultsTable::de(id);
    int const n = LecturaResultados::variables(id);
    bool const two = LecturaResultados::dosValores(id);
    // Each variable takes a block of columns: its value or two values, then its repetitions.
    // Blocks start at column 2, after the date and the arm. With two values, variable 1 starts at
    // 2 + 1 * 3 = 5 and has its repetitions in column 7. The headings and the rows below must use
    // the same arithmetic.
    int const perVariable = two ? 3 : 2;
    for (int i = 0; i < n; ++i) {
        int column = 2 + i * perVariable;
        book.setText(sheet, 0, column, MeasureCaption::of({ id, i, false }, T), true);
        if (two)
            book.setText(sheet, 0, column + 1, MeasureCaption::of({ id, i, true }, T), true);
        std::string reps = Platform::Text::piece(P, 22);
        if (table && table->primeraEtiqueta >= 0)
            reps = Platform::Text::piece(T, table->primeraEtiqueta + i) + " · " + reps;
        book.setText(sheet, 0, column + perVariable - 1, reps, true);
        for (int c = 0; c < perVariable; ++c)
            book.setColumnWidth(sheet, column + c, 16);
    }
    int row = 1;
    auto const& sessions = history.sessions();
    // `k` is the position in `sessions()` that `valueIn` and `medias` expect, while `row` moves on
    // only for sessions written, so skipped sessions leave no blank rows.
    for (int k = 0; k < static_cast<int>(sessions.size()); ++k) {
        auto const& s = sessions[k];
        if (!s.hasRuns[id])
            continue;
        // A date that could not be parsed is written as its stored text, so the session still
        // appears on the sheet.
        if (s.when)
            book.setDate(sheet, row, 0, *s.when, dateFormat);
        else
            book.setText(sheet, row, 0, s.fecha);
        book.setText(sheet, row, 1, armName(s.arm, P));
        for (int i = 0; i < n; ++i) {
            int column = 2 + i * perVariable;
            auto first = history.valueIn(k, { id, i, false });
            if (first)
                book.setNumber(
                    sheet, row, column, asShown(first->value), ProgressNumbers::cellFormat({ id, i, false }));
            if (two) {
                if (auto second = history.valueIn(k, { id, i, true }))
                    book.setNumber(sheet, row, column + 1, asShown(second->value),
                        ProgressNumbers::cellFormat({ id, i, true }));
            }
            auto const& repeticiones = history.medias(k, id).repeticiones;
            int reps = i < static_cast<int>(repeticiones.size()) ? repeticiones[i] : 0;
            // The count is written even when it is 0, which shows why the value cells beside it
            // are empty: `valueIn` gives none without repetitions.
            book.setNumber(sheet, row, column + perVariable - 1, reps);
        }
        ++row;
    }
}

// Writes one row per measure that has a latest value in at least one arm, across all six
// exercises.
void asymmetrySheet(Workbook& book, PatientHistory const& history, std::vector<std::string> const& P,
    std::vector<std::string> const& T, std::string const& names)
{
    auto sheet = book.addSheet("Asymmetry");
    // Pieces 8 and 9 are the same arm names that `armName` uses, so column 2 belongs to the left
    // arm and column 3 to the right one.
    std::string const captions[] = { Platform::Text::piece(P, 23), Platform::Text::piece(P, 24),
        Platform::Text::piece(P, 5) + " · " + Platform::Text::piece(P, 8),
        Platform::Text::piece(P, 5) + " · " + Platform::Text::piece(P, 9), Platform::Text::piece(P, 12),
        Platform::Text::piece(P, 25) };
    for (int c = 0; c < 6; ++c) {
        book.setText(sheet, 0, c, captions[c], true);
        book.setColumnWidth(sheet, c, c == 1 ? 40 : 18);
    }
    int row = 1;
    for (int id = 0; id < 6; ++id) {
        for (auto const& m : PatientHistory::measuresOf(id)) {
            // `summary` looks only at dated sessions of the given arm, so a session without a
            // valid date or arm can have a row on an exercise sheet and still not count here.
            auto left = history.summary(m, PatientHistory::left).latest;
            auto right = history.summary(m, PatientHistory::right).latest;
            if (!left && !right)
                continue;
            book.setText(sheet, row, 0, Platform::Text::part(names, ';', id));
            book.setText(sheet, row, 1, MeasureCaption::of(m, T));
            if (left)
                book.setNumber(sheet, row, 2, asShown(*left), ProgressNumbers::cellFormat(m));
            if (right)
                book.setNumber(sheet, row, 3, asShown(*right), ProgressNumbers::cellFormat(m));
            // The affected arm belongs to the whole history, so this cell is the same on each row.
            book.setText(sheet, row, 4, armName(history.affectedArm(), P));
            // There is no index when either arm lacks a value or the other arm's value is 0; the
            // cell then stays empty.
            if (auto index = history.asymmetry(m))
                book.setNumber(sheet, row, 5, *index, "0.0");
            ++row;
        }
    }
}

} // namespace

std::string HistoryWorkbook::fileName(std::string const& nombre)
{
    std::string const tail = "_history.xlsx";
    // The tail takes 13 bytes, so the name is cut to the limit less 13. Cutting after joining
    // could lose the extension.
    return Platform::FileNames::fitName(
               Platform::FileNames::safePart(nombre), Platform::FileNames::maxFileNameBytes - tail.size())
        + tail;
}

std::optional<std::string> HistoryWorkbook::write(std::string const& folder, std::string const& nombre,
    PatientHistory const& history, std::vector<std::string> const& P, std::vector<std::string> const& T,
    std::string const& names)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error for create_directories. `is_directory` sets `ec`
    // anew, so the message below reports whichever of the two calls failed, or that the path is
    // something other than a folder.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Platform::Log::line("HistoryWorkbook: the folder " + folder + " cannot be made: "
            + (ec ? ec.message() : std::string("it is not a folder")) + "; nothing was exported");
        return std::nullopt;
    }
    Workbook book;
    for (int id = 0; id < 6; ++id)
        exerciseSheet(book, id, history, P, T, names);
    asymmetrySheet(book, history, P, T, names);
    std::string const path = folder + "/" + fileName(nombre);
    if (!book.save(path)) {
        Platform::Log::line(
            "HistoryWorkbook: the history could not be written to " + path + ": " + book.error());
        return std::nullopt;
    }
    return path;
}
