/*
 * Holds the fixed wording of the report in both languages and fills in its two variable pieces,
 * the page numbers and the arm.
 */
#include "reports/ReportTexts.h"

#include <utility>

// Any value other than 1 gives Spanish. The words are matched to the fields by position, so a
// field added or moved in the struct needs the same change in both lists.
ReportTexts ReportTexts::of(int language)
{
    if (language == 1) {
        return { "Marevo report",
            { "Tapping and analytic finger movements", "Pinch and flexion-extension",
                "Graphomotor drawing and eye-hand coordination" },
            "Name", "Sex", "Age", "years", "Pathology", "Session date", "Arm", "Right arm", "Left arm",
            "Patient's observations", "Session observations", "(continued)", "Assessed by", "Session",
            "Page {0} of {1}", "-" };
    }
    return { "Informe de dudodación de la mano",
        { "Tapping y movimientos analíticos de los dedos", "Pinza y flexoextensión",
            "Grafomotricidad y coordinación óculo-manual" },
        "Nombre", "Sexo", "Edad", "años", "Patología", "Fecha de la sesión", "Brazo", "Brazo derecho",
        "Brazo izquierdo", "Observaciones del paciente", "Observaciones de la sesión", "(continuación)",
        "Evaluado por", "Sesión", "Página {0} de {1}", "-" };
}

std::string ReportTexts::pageNumber(int page, int pages) const
{
    std::string text = pageOf;
    for (auto [mark, value] : { std::pair { "{0}", page }, std::pair { "{1}", pages } }) {
        // Replaces the first occurrence of each three-character mark; page 2 of 5 gives "Page 2 of
        // 5". A text without the mark is left as it is.
        if (auto at = text.find(mark); at != std::string::npos)
            text.replace(at, 3, std::to_string(value));
    }
    return text;
}

std::string ReportTexts::armWord(std::string const& brazo) const
{
    return brazo == "D" ? rightArm : brazo == "I" ? leftArm : std::string();
}
