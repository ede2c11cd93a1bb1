#pragma once

#include "reports/SessionTouches.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Object;
}

// The warnings beside flagged runs: a small amber mark with "!" and the reason. The hub's
// list of saved repetitions gives each flagged row its mark and reason (SavedRunsList);
// the session results list the lines of a tab's flagged runs under its blocks ("Tapping,
// Repetition 2: Frames over 50 ms: 3 (longest 120 ms)"), rows named "calidad" + index +
// "[k]" with their texts "calidadTexto" + index + "[k]".
class QualityMarks {
public:
    // The line of each flagged run of the exercises from `firstId` to `lastId`, in order:
    // "Repetition 2: reason; reason", after the exercise's name and a comma when names
    // are given. Q is the "CalidadDatos" entry, split; `repetition` the word before a
    // repetition's number.
    static std::vector<std::string> lines(std::vector<SessionTouches::Run> const& runs, int firstId,
        int lastId, std::vector<std::string> const& Q, std::string const& repetition,
        std::optional<std::array<std::string, 6>> const& names);

    // The reason of each of the exercise's saved runs of the current session, in their
    // order, "" for a run that needs no warning: for the hub's list of them.
    static std::vector<std::string> savedReasons(int idEjercicio, std::vector<Ejercicio> const& filas);
    // The hub's pending repetition: its warning, from what the collector will store with it.
    static void showPending(Platform::Object& container, int idEjercicio);
    // The mark alone: a disc `side` across, at the left end of its parent and centred on it.
    static Platform::Object& mark(Platform::Object& parent, std::string name, float side, float textSize);
    // Replaces the container's rows. With more lines than rows fit, the last row says
    // how many more there are, in `moreWords` ("{0} more with a warning"). Hidden when
    // there is no line.
    static void fill(Platform::Object& container, std::string const& index,
        std::vector<std::string> const& lines, std::string const& moreWords, float rowHeight, float textSize);
    // The same list with each line wrapped whole in a row of its own height, as many as
    // `maxHeight` holds with the row that counts the rest; the height the rows take.
    static float fillWrapped(Platform::Object& container, std::string const& index,
        std::vector<std::string> const& lines, std::string const& moreWords, float textSize, float maxHeight);
    // The side of the mark beside a line of `textSize`.
    static float markSide(float textSize) { return textSize * 1.25f; }
};
