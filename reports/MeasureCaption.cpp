/*
 * Builds the caption of a measure from the layout in ResultsTable and the words in T.
 * `columnCaption` finds the column heading; `of` puts the row label before it, `unitOf` extracts
 * the unit from it, and `withNote` extends the result of `of`.
 */
#include "reports/MeasureCaption.h"

#include "platform/services/Text.h"
#include "reports/ResultsTable.h"

namespace {

std::string columnCaption(PatientHistory::Measure const& m, std::vector<std::string> const& T)
{
    auto const* table = ResultsTable::de(m.idEjercicio);
    if (!table)
        return {};
    int const column = m.second ? table->colSegundo : table->colPrimero;
    // A negative column means the table has no heading for this value, so it must not be used as
    // an index into `cabecera`.
    return column >= 0 ? Platform::Text::piece(T, table->cabecera[column]) : std::string();
}

} // namespace

std::string MeasureCaption::of(PatientHistory::Measure const& m, std::vector<std::string> const& T)
{
    auto const* table = ResultsTable::de(m.idEjercicio);
    std::string caption = columnCaption(m, T);
    if (table && table->primeraEtiqueta >= 0) {
        std::string row = Platform::Text::piece(T, table->primeraEtiqueta + m.variable);
        if (!row.empty())
            caption = caption.empty() ? row : row + " · " + caption;
    }
    return caption;
}

std::string MeasureCaption::unitOf(PatientHistory::Measure const& m, std::vector<std::string> const& T)
{
    std::string caption = columnCaption(m, T);
    // Searching from the end picks the last pair of parentheses: "Distance (mean) (cm)" gives
    // "cm". A missing parenthesis on either side gives "".
    auto close = caption.rfind(')');
    auto open = close == std::string::npos ? std::string::npos : caption.rfind('(', close);
    return open == std::string::npos ? std::string() : caption.substr(open + 1, close - open - 1);
}

std::string MeasureCaption::withNote(
    PatientHistory::Measure const& m, std::vector<std::string> const& T, std::string const& lowerIsBetter)
{
    std::string caption = of(m, T);
    if (PatientHistory::lowerIsBetter(m) && !lowerIsBetter.empty())
        caption += " (" + lowerIsBetter + ")";
    return caption;
}
