#pragma once

#include <vector>

// The exact Euclidean distance transform of Felzenszwalb and Huttenlocher, extended to
// give for every cell the feature cell nearest to it, in time linear in the number of
// cells. The cells of the grid may be rectangles: distances are measured between cell
// centres spaced `spacingX` apart horizontally and `spacingY` vertically.
class DistanceTransform {
public:
    struct Cell {
        int x { -1 };
        int y { -1 };
        bool operator==(Cell const&) const = default;
    };

    // `feature` holds width x height flags, column by column: index x * height + y.
    // Returns, in the same order, the nearest feature cell of every cell (a feature cell
    // is its own); every cell gets (-1, -1) when there is no feature at all. Of two
    // features at the same distance, either may be returned.
    static std::vector<Cell> nearestFeature(
        std::vector<bool> const& feature, int width, int height, double spacingX, double spacingY);

private:
    // One dimension: for samples f[0..n) with squared spacing s2, the index q of the
    // sample minimising f[q] + s2 * (p - q)^2 for every p, written to nearest[p]; samples
    // marked absent take no part. nearest[p] is -1 when no sample is present.
    static void lowerEnvelope(std::vector<double> const& f, std::vector<bool> const& present, double s2,
        std::vector<int>& nearest, std::vector<int>& v, std::vector<double>& z);
};
