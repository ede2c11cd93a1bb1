#pragma once

#include <optional>
#include <string>
#include <vector>

// The raw touches of one measured run and what may make its numbers other than they
// seem, kept beside the run's Ejercicio row.
struct TouchSample {
    enum class Phase {
        Down,
        Move,
        Up,
    };
    int finger { 0 };
    Phase phase { Phase::Down };
    // Framebuffer pixels of the 1620 x 1080 frame from its lower-left corner, y upwards.
    float x { 0 };
    float y { 0 };
    // Milliseconds from the moment the run's measuring began.
    double t { 0 };
    std::optional<float> pressure;
    std::optional<float> size;

    static char const* phaseName(Phase phase);
    static std::optional<Phase> phaseNamed(std::string const& name);
};

struct RunQuality {
    // Frames longer than this while measuring mean the system was busy.
    static constexpr double stallMs = 50;

    int stalledFrames { 0 };
    double longestStallMs { 0 };
    // The density the run measured with, and whether it came from the display or a
    // diagonal chosen by hand; 0 when none was stored.
    float density { 0 };
    bool densityMeasured { true };
    // Touches left out: fingers beyond ten, and touches begun on a control while measuring.
    int ignoredTouches { 0 };
    // Pinch and flexion-extension: the fingertips the run measured with.
    std::optional<int> fingertips;
};

struct TouchLog {
    std::vector<TouchSample> samples;
    RunQuality quality;
};
