#pragma once

#include "platform/engine/Geometry.h"

// The colours of the tabs by exercise on the results screens: a tab with something to
// show in the house pink, one without in grey.
struct ExerciseTabs {
    static constexpr Platform::Color shown { 0.9058824f, 0.07843138f, 0.4392157f, 1 };
    static constexpr Platform::Color empty { 0.52f, 0.52f, 0.52f, 1 };
};
