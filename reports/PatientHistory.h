#pragma once

#include "core/PatientSession.h"
#include "platform/services/Clock.h"
#include "reports/LecturaResultados.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A patient's course across sessions: for every exercise and every value that the session
// results show for it (a measure), the session's mean per session, one series per arm, in
// the order of the session dates; and per arm the first and the latest value with the
// change between them, and the asymmetry of the latest values of the two arms.
class PatientHistory {
public:
    // The arms by index: 0 left ("I"), 1 right ("D").
    static constexpr int left = 0;
    static constexpr int right = 1;
    // The arm index of a stored arm, -1 for anything else.
    static int armOf(std::string const& brazo);
    static char const* brazoOf(int arm) { return arm == right ? "D" : "I"; }

    struct Session {
        int idSesion { -1 };
        std::string fecha;
        // None when the stored date is not one the program writes; such a session has no
        // place on a time axis.
        std::optional<Platform::Clock::LocalDateTime> when;
        int arm { -1 };
        std::array<bool, 6> hasRuns {};
        // The results strings of its runs by exercise, as stored.
        std::array<std::vector<std::string>, 6> stored;
    };

    // One value of one variable of an exercise: variable `variable`, its first value
    // (`second` false) or its second one.
    struct Measure {
        int idEjercicio { 0 };
        int variable { 0 };
        bool second { false };
    };
    // The measures of an exercise in the order the session results show them.
    static std::vector<Measure> measuresOf(int idEjercicio);
    // Times, deviations: a fall is an improvement.
    static bool lowerIsBetter(Measure const& m);

    struct Point {
        int session { 0 }; // index into sessions()
        float value { 0 };
        int repetitions { 0 };
    };
    struct ArmSummary {
        std::optional<float> first;
        std::optional<float> latest;
        // Only with two sessions or more; the percentage only when the first is not 0.
        std::optional<float> change;
        std::optional<float> changePercent;
    };

    PatientHistory() = default;
    // markedArm: "D", "I" or "" when the clinician marked none.
    PatientHistory(std::vector<PatientSession> stored, std::string const& markedArm);

    // Dated sessions by date and time (sessions of the same minute by id), then the
    // undated ones by id.
    std::vector<Session> const& sessions() const { return m_sessions; }
    // Dated sessions holding a run of the exercise.
    int sessionsWith(int idEjercicio) const;

    // The measure's points of one arm, oldest first; a session whose runs never measured
    // the variable has none.
    std::vector<Point> points(Measure const& m, int arm) const;
    // The session's value of the measure, with its repetitions; none when it has none.
    std::optional<Point> valueIn(int session, Measure const& m) const;
    // The session's means of the exercise, as the session results work them out. An
    // exercise's runs are read the first time any of its values is asked for, so that a
    // screen showing one exercise does not wait for the others.
    LecturaResultados::Medias const& medias(int session, int idEjercicio) const;
    ArmSummary summary(Measure const& m, int arm) const;
    // (affected − other) / other × 100 over the latest values, when both arms have one and
    // the other's is not 0.
    std::optional<float> asymmetry(Measure const& m) const;

    // The affected arm: the one the clinician marked, otherwise the one assessed in more
    // sessions, and on a tie the one of the latest session; -1 without sessions.
    int affectedArm() const { return m_affected; }
    // A new mark ("D", "I", or "" for the automatic choice).
    void markArm(std::string const& markedArm);
    bool affectedArmMarked() const { return m_marked; }

private:
    void readExercise(int idEjercicio) const;

    std::vector<Session> m_sessions;
    // By session and exercise, once the exercise is read.
    mutable std::vector<std::array<LecturaResultados::Medias, 6>> m_medias;
    mutable std::array<bool, 6> m_read {};
    int m_affected { -1 };
    bool m_marked { false };
};
