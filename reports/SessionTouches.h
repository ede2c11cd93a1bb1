#pragma once

#include "core/Ejercicio.h"
#include "core/TouchLog.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AccessBBDD;

// A session's stored runs with their quality figures and, when asked, their raw touches,
// in the order the results show them: exercise by exercise, each exercise's runs in the
// order they were stored, numbered from 1 as the screens number repetitions.
class SessionTouches {
public:
    struct Run {
        int idEjercicio { 0 };
        int repeticion { 0 };
        long long run { 0 }; // the rowid of the run's Ejercicio row
        std::optional<RunQuality> quality; // none for a run stored before they were kept
        std::vector<TouchSample> samples;
    };

    // `filas` holds each exercise's stored runs in order. None, logged, when the database
    // cannot be read: an export must not pass a part of the touches for all of them.
    static std::optional<std::vector<Run>> read(
        AccessBBDD& db, int idSesion, std::array<std::vector<Ejercicio>, 6> const& filas, bool withSamples);
    // The same read on a connection of its own to the database file at `path`, for an
    // export on the worker thread; the file is only read. A failure that shows the file
    // damaged is worded into `damage`, for AccessBBDD::damageMetElsewhere on the main thread.
    static std::optional<std::vector<Run>> readFile(std::string const& path, int busyTimeoutMs, int idSesion,
        std::array<std::vector<Ejercicio>, 6> const& filas, bool withSamples, std::string* damage = nullptr);
    // The same runs without touches, from quality figures already read (by rowid).
    static std::vector<Run> runs(
        std::array<std::vector<Ejercicio>, 6> const& filas, std::map<long long, RunQuality> const& quality);

    // Framebuffer pixels in centimetres by the density the run measured with, as the
    // exercises turn distances; none without a stored density.
    static std::optional<double> centimetres(float pixels, std::optional<RunQuality> const& quality);
};
