#pragma once

#include "exercises/fingers/Dedo.h"

// Orders calibrated fingers by finger, thumb first.
class DedosComparer {
public:
    // Negative, zero or positive as x comes before, with or after y.
    static int Compare(Dedo const& x, Dedo const& y) { return x.queDedo - y.queDedo; }
    bool operator()(Dedo const& x, Dedo const& y) const { return Compare(x, y) < 0; }
};
