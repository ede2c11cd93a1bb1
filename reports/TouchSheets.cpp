/*
 * Adds a quality sheet with one row per run, then walks the runs once, filling that row and
 * writing the run's touches to sheets of their own. Captions and some cell texts are picked from
 * the split text entry by position, so the numbers here must match its order. Figures that a run
 * lacks leave their cells empty instead of showing a zero.
 */
#include "reports/TouchSheets.h"

#include "platform/services/Log.h"
#include "platform/services/Workbook.h"
#include "reports/RunWarnings.h"

using Platform::Workbook;

namespace {

// A position the entry does not have gives an empty text, so a shorter entry leaves blank captions
// instead of reading past the end.
std::string piece(std::vector<std::string> const& Q, int k)
{
    return k >= 0 && k < static_cast<int>(Q.size()) ? Q[k] : std::string();
}

// The pieces of the entry that name and caption the sheets.
constexpr int qualitySheet = 6;
constexpr int measured = 16;
constexpr int chosen = 17;

// The order of `pieces` is the order of the columns: the first goes to column 0 of the caption
// row.
void captions(Workbook& book, Workbook::SheetId sheet, std::vector<std::string> const& Q,
    std::vector<int> const& pieces)
{
    for (std::size_t c = 0; c < pieces.size(); ++c)
        book.setText(sheet, 0, static_cast<int>(c), piece(Q, pieces[c]), true);
}

std::string exerciseName(std::array<std::string, 6> const& nombres, int id)
{
    // An exercise with no name, or out of range, is called by its number, since sheets are named
    // after it as well.
    return id >= 0 && id < 6 && !nombres[id].empty() ? nombres[id] : std::to_string(id);
}

} // namespace

void TouchSheets::add(Workbook& book, std::vector<SessionTouches::Run> const& runs,
    std::array<std::string, 6> const& nombres, std::vector<std::string> const& Q, int rowsPerSheet)
{
    MV_ASSERT(rowsPerSheet > 0 && rowsPerSheet < Workbook::maxRows,
        "TouchSheets::add: give fewer rows per sheet than a sheet holds, its caption row included");
    if (runs.empty())
        return;
    // Added before any touch sheet, so it comes ahead of them; its rows are filled as the runs are
    // walked.
    auto const quality = book.addSheet(piece(Q, qualitySheet));
    // Exercise, repetition, run, touch sheet, events, stalled frames, longest frame,
    // density, its source, touches left out, fingertips, warning.
    captions(book, quality, Q, { 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20 });
    book.setColumnWidth(quality, 0, 24);
    book.setColumnWidth(quality, 3, 22);
    book.setColumnWidth(quality, 11, 60);

    int row = 0;
    for (auto const& r : runs) {
        // Raised before use, because row 0 holds the captions; the first run goes to row 1.
        ++row;
        book.setText(quality, row, 0, exerciseName(nombres, r.idEjercicio));
        book.setNumber(quality, row, 1, r.repeticion);
        book.setNumber(quality, row, 2, static_cast<double>(r.run));
        book.setNumber(quality, row, 4, static_cast<double>(r.samples.size()));
        // A run without stored figures keeps columns 5 to 11 blank, warning included.
        if (r.quality) {
            auto const& q = *r.quality;
            book.setNumber(quality, row, 5, q.stalledFrames);
            book.setNumber(quality, row, 6, q.longestStallMs);
            if (q.density > 0)
                book.setNumber(quality, row, 7, q.density, "0.00");
            book.setText(quality, row, 8, piece(Q, q.densityMeasured ? measured : chosen));
            book.setNumber(quality, row, 9, q.ignoredTouches);
            if (q.fingertips)
                book.setNumber(quality, row, 10, *q.fingertips);
            book.setText(quality, row, 11, RunWarnings::line(r.idEjercicio, q, Q));
        }
        if (r.samples.empty())
            continue;

        // A log longer than a sheet holds (a flexion-extension left running for half an
        // hour) goes on in "Flexion-extension 1 (2)" and so on.
        Workbook::SheetId sheet = -1;
        int line = 0;
        for (auto const& s : r.samples) {
            // The first event opens a sheet, and so does each event that finds the current one
            // full. With 3 rows per sheet, 7 events fill sheets of 3, 3 and 1.
            if (sheet < 0 || line == rowsPerSheet) {
                sheet
                    = book.addSheet(exerciseName(nombres, r.idEjercicio), " " + std::to_string(r.repeticion));
                // `line` is 0 only when the run's first sheet is opened, so the quality row names
                // that one and not its continuations.
                if (line == 0)
                    book.setText(quality, row, 3, book.sheetName(sheet));
                // Finger, phase, x and y in pixels, then in centimetres, t, pressure, size.
                captions(book, sheet, Q, { 21, 22, 23, 24, 25, 26, 27, 28, 29 });
                line = 0;
            }
            // Events take rows 1 to rowsPerSheet below the captions, which is why the limit must
            // stay under the sheet's maximum.
            ++line;
            book.setNumber(sheet, line, 0, s.finger);
            book.setText(sheet, line, 1, TouchSample::phaseName(s.phase));
            book.setNumber(sheet, line, 2, s.x);
            book.setNumber(sheet, line, 3, s.y);
            if (auto cm = SessionTouches::centimetres(s.x, r.quality))
                book.setNumber(sheet, line, 4, *cm, "0.000");
            if (auto cm = SessionTouches::centimetres(s.y, r.quality))
                book.setNumber(sheet, line, 5, *cm, "0.000");
            book.setNumber(sheet, line, 6, s.t);
            if (s.pressure)
                book.setNumber(sheet, line, 7, *s.pressure, "0.000");
            if (s.size)
                book.setNumber(sheet, line, 8, *s.size, "0.0");
        }
    }
}
