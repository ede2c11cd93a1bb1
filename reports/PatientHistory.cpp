/*
 * Turns stored sessions into series per measure and arm. The constructor parses dates and arms,
 * groups the runs by exercise, sorts the sessions and picks the affected arm. Means are worked out
 * later, one exercise at a time, when `medias` is first asked for them. `valueIn` reads those
 * means, `points` gathers them for one arm, `summary` takes the ends of that series, and
 * `asymmetry` compares the summaries of both arms.
 */
#include "reports/PatientHistory.h"

#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>
#include <tuple>

int PatientHistory::armOf(std::string const& brazo)
{
    if (brazo == "D")
        return right;
    if (brazo == "I")
        return left;
    return -1;
}

std::vector<PatientHistory::Measure> PatientHistory::measuresOf(int idEjercicio)
{
    std::vector<Measure> measures;
    int const n = LecturaResultados::variables(idEjercicio);
    bool const two = LecturaResultados::dosValores(idEjercicio);
    for (int i = 0; i < n; ++i) {
        // The second value follows the first of the same variable, so a two-value exercise lists
        // its measures in pairs.
        measures.push_back({ idEjercicio, i, false });
        if (two)
            measures.push_back({ idEjercicio, i, true });
    }
    return measures;
}

bool PatientHistory::lowerIsBetter(Measure const& m)
{
    // The drawing test's deviation, and the coordination test's time (its second value
    // counts the points pressed).
    return m.idEjercicio == 4 || (m.idEjercicio == 5 && !m.second);
}

PatientHistory::PatientHistory(std::vector<PatientSession> stored, std::string const& markedArm)
{
    m_sessions.reserve(stored.size());
    for (auto& s : stored) {
        Session session;
        session.idSesion = s.idSesion;
        session.fecha = s.fecha;
        session.when = Platform::Clock::parseFechaHora(s.fecha);
        session.arm = armOf(s.brazo);
        // Such sessions are kept, not dropped: they stay in `sessions()`, while `points`,
        // `sessionsWith` and the choice of the affected arm leave them out.
        if (!session.when)
            Platform::Log::line("PatientHistory: session " + std::to_string(s.idSesion) + " is dated \""
                + s.fecha + "\", which is not a date and time; it has no place on the charts");
        if (session.arm < 0)
            Platform::Log::line("PatientHistory: session " + std::to_string(s.idSesion) + " names the arm \""
                + s.brazo + "\", neither right nor left; it has no place on the charts");
        for (auto& run : s.runs) {
            // Runs with an exercise id outside 0 to 5 are dropped, since the arrays have six
            // places. `stored` was passed by value, so the results text can be moved out.
            if (run.idEjercicio >= 0 && run.idEjercicio < 6)
                session.stored[run.idEjercicio].push_back(std::move(run.resultados));
        }
        for (int id = 0; id < 6; ++id)
            session.hasRuns[id] = !session.stored[id].empty();
        m_sessions.push_back(std::move(session));
    }
    auto key = [](Session const& s) {
        // Undated sessions get an empty date only so that the tuple can be built; its first
        // element, true for them, already puts them after all dated ones.
        auto const& w = s.when.value_or(Platform::Clock::LocalDateTime {});
        return std::make_tuple(!s.when.has_value(), w.year, w.month, w.day, w.hour, w.minute, s.idSesion);
    };
    std::stable_sort(m_sessions.begin(), m_sessions.end(),
        [&key](Session const& a, Session const& b) { return key(a) < key(b); });
    // This must follow the sort, because `m_medias` runs parallel to `m_sessions` by index.
    // `markArm` needs the sorted order too, to find the latest session.
    m_medias.resize(m_sessions.size());
    markArm(markedArm);
}

void PatientHistory::readExercise(int id) const
{
    // Reads the exercise for all sessions at once, so one flag per exercise is enough. Sessions
    // without runs keep empty vectors in `m_medias`, which is why callers check `hasRuns` or the
    // sizes.
    m_read[id] = true;
    std::vector<Ejercicio> filas;
    for (size_t k = 0; k < m_sessions.size(); ++k) {
        auto const& s = m_sessions[k];
        if (!s.hasRuns[id])
            continue;
        filas.clear();
        for (auto const& resultados : s.stored[id])
            filas.emplace_back(id, s.idSesion, resultados);
        m_medias[k][id] = LecturaResultados::medias(filas, id);
    }
}

LecturaResultados::Medias const& PatientHistory::medias(int session, int id) const
{
    MV_ASSERT(session >= 0 && session < static_cast<int>(m_sessions.size()) && id >= 0 && id < 6,
        "PatientHistory::medias: pass an index into sessions() and an exercise from 0 to 5");
    if (!m_read[id])
        readExercise(id);
    // Reading another exercise later fills other elements without resizing the vector, so this
    // reference stays valid.
    return m_medias[session][id];
}

void PatientHistory::markArm(std::string const& markedArm)
{
    // Text other than "D" or "I" counts as no mark and leads to the automatic choice.
    m_marked = armOf(markedArm) >= 0;
    if (m_marked) {
        m_affected = armOf(markedArm);
        return;
    }
    std::array<int, 2> count {};
    int latestArm = -1;
    for (auto const& s : m_sessions) {
        if (!s.when || s.arm < 0)
            continue;
        ++count[s.arm];
        latestArm = s.arm;
    }
    // The sessions are in date order, so `latestArm` ends as the arm of the last dated session
    // with a known arm. Two left and two right sessions, the last one right, give right; without
    // such sessions the result is -1.
    m_affected = count[left] > count[right] ? left : count[right] > count[left] ? right : latestArm;
}

int PatientHistory::sessionsWith(int idEjercicio) const
{
    if (idEjercicio < 0 || idEjercicio >= 6)
        return 0;
    return static_cast<int>(std::count_if(m_sessions.begin(), m_sessions.end(),
        [idEjercicio](Session const& s) { return s.when && s.arm >= 0 && s.hasRuns[idEjercicio]; }));
}

std::optional<PatientHistory::Point> PatientHistory::valueIn(int session, Measure const& m) const
{
    if (session < 0 || session >= static_cast<int>(m_sessions.size()) || m.idEjercicio < 0
        || m.idEjercicio >= 6)
        return std::nullopt;
    auto const& s = m_sessions[session];
    if (!s.hasRuns[m.idEjercicio])
        return std::nullopt;
    auto const& medias = this->medias(session, m.idEjercicio);
    auto const& values = m.second ? medias.segundo : medias.primero;
    auto const i = static_cast<size_t>(m.variable);
    // As on the session results: a variable that no run measured has no mean.
    if (i >= values.size() || i >= medias.repeticiones.size() || medias.repeticiones[i] <= 0 || !values[i]
        || !std::isfinite(*values[i]))
        return std::nullopt;
    return Point { session, *values[i], medias.repeticiones[i] };
}

std::vector<PatientHistory::Point> PatientHistory::points(Measure const& m, int arm) const
{
    std::vector<Point> out;
    for (int k = 0; k < static_cast<int>(m_sessions.size()); ++k) {
        auto const& s = m_sessions[k];
        if (!s.when || s.arm != arm)
            continue;
        if (auto p = valueIn(k, m))
            out.push_back(*p);
    }
    return out;
}

PatientHistory::ArmSummary PatientHistory::summary(Measure const& m, int arm) const
{
    ArmSummary summary;
    auto pts = points(m, arm);
    if (pts.empty())
        return summary;
    summary.first = pts.front().value;
    summary.latest = pts.back().value;
    // With a single point, first and latest are the same value and there is no change to report.
    if (pts.size() < 2)
        return summary;
    summary.change = *summary.latest - *summary.first;
    // Dividing by the absolute value keeps the sign of the change: from 20 to 15 is -5 and -25 %,
    // from -4 to -2 is 2 and 50 %.
    if (*summary.first != 0)
        summary.changePercent = *summary.change / std::fabs(*summary.first) * 100.f;
    return summary;
}

std::optional<float> PatientHistory::asymmetry(Measure const& m) const
{
    if (m_affected < 0)
        return std::nullopt;
    auto affected = summary(m, m_affected).latest;
    // The arms are 0 and 1, so 1 - m_affected is the other one; the check for -1 above must come
    // first.
    auto other = summary(m, 1 - m_affected).latest;
    if (!affected || !other || *other == 0)
        return std::nullopt;
    // An affected arm at 30 against 40 gives -25: a negative index means that its value is the
    // lower one when the other's is positive, not that it is worse, since some measures are better
    // lower.
    return (*affected - *other) / *other * 100.f;
}
