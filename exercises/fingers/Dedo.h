#pragma once

// A calibrated finger: which finger (0 thumb to 4 little) and which touch button (0 to
// 9) it was bound to.
struct Dedo {
    int queDedo { 0 };
    int queToque { 0 };
};
