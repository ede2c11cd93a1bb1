// The text of a figure's deviation field, as the drawing test reads it from its assets.
#include "exercises/grafo/DeviationField.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    std::string error;
    auto field = DeviationField::parse(Fuzz::text(data, size), error);
    if (!field)
        return 0;
    // What parse accepts must be a whole grid of finite values, readable at every cell.
    if (static_cast<std::size_t>(field->tamX()) * static_cast<std::size_t>(field->tamY())
        != field->values().size())
        std::abort();
    for (int i = 0; i < field->tamX(); ++i) {
        for (int j = 0; j < field->tamY(); ++j) {
            if (!std::isfinite(field->at(i, j)))
                std::abort();
        }
    }
    return 0;
}
