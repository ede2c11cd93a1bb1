#pragma once

#include "platform/services/Workbook.h"
#include "reports/SessionTouches.h"

#include <array>
#include <string>
#include <vector>

// The session workbook's sheets of data quality and raw touches: a sheet listing every
// stored run with its quality figures and its warning (the same words as the marks on
// the screens), then one sheet per run that has a touch log, named after its exercise and
// repetition ("Pinch 2"), with a row per touch event in numeric cells: finger, phase,
// x and y in framebuffer pixels, the same in centimetres by the run's stored density,
// t in milliseconds, pressure and contact size where the device gave them.
class TouchSheets {
public:
    // Q is the "CalidadDatos" entry, split; nombres the exercises' names. A run with more
    // events than rowsPerSheet goes on in further sheets of its name with " (2)", " (3)" ...
    static void add(Platform::Workbook& book, std::vector<SessionTouches::Run> const& runs,
        std::array<std::string, 6> const& nombres, std::vector<std::string> const& Q,
        int rowsPerSheet = maxRowsPerSheet);
    // A sheet's rows less its caption row.
    static constexpr int maxRowsPerSheet = Platform::Workbook::maxRows - 1;
};
