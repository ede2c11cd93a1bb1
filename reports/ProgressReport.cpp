/*
 * Collects what a report needs to show a patient's progress. of() reads the history, the affected
 * arm and the dictionary texts, and measures() then chooses from that history what gets a chart.
 */
#include "reports/ProgressReport.h"

#include "core/EstadoJuego.h"
#include "platform/services/Text.h"

// Gives nothing when there is no game state, no database access or a negative id.
std::optional<ProgressReport> ProgressReport::of(int idUser)
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso || idUser < 0)
        return std::nullopt;
    auto& acceso = *estado->acceso;
    ProgressReport report;
    // A missing mark is passed on as the empty string, as the progress screen does.
    report.history
        = PatientHistory(acceso.selectHistory(idUser), acceso.selectAffectedArm(idUser).value_or(""));
    report.P = Platform::Text::split(estado->sProgreso, ';');
    report.T = Platform::Text::split(estado->sResultadosEntreEjercicios, ';');
    report.names = Platform::Text::split(estado->sNombreEjercicios, ';');
    return report;
}

std::vector<PatientHistory::Measure> ProgressReport::measures(
    std::array<bool, 6> const& sessionExercises) const
{
    std::vector<PatientHistory::Measure> out;
    int dated = 0;
    for (auto const& s : history.sessions())
        dated += s.when && s.arm >= 0 ? 1 : 0;
    // Progress needs at least two sessions with both a date and a known arm. Three sessions of
    // which one is dated give an empty list.
    if (dated < 2)
        return out;
    for (int id = 0; id < 6; ++id) {
        if (!sessionExercises[id])
            continue;
        // Points for one arm are enough to keep a measure. The result is ordered by exercise, then
        // as measuresOf() lists them.
        for (auto const& m : PatientHistory::measuresOf(id)) {
            if (!history.points(m, PatientHistory::left).empty()
                || !history.points(m, PatientHistory::right).empty())
                out.push_back(m);
        }
    }
    return out;
}
