#include "tools/grafo/DistanceTransform.h"

#include <cassert>
#include <limits>

namespace {

// Where the parabola of sample q comes below the one of sample r (r < q).
double intersection(std::vector<double> const& f, double s2, int q, int r)
{
    return ((f[q] + s2 * q * q) - (f[r] + s2 * r * r)) / (2 * s2 * (q - r));
}

} // namespace

void DistanceTransform::lowerEnvelope(std::vector<double> const& f, std::vector<bool> const& present,
    double s2, std::vector<int>& nearest, std::vector<int>& v, std::vector<double>& z)
{
    int const n = static_cast<int>(f.size());
    double const inf = std::numeric_limits<double>::infinity();
    // v holds the samples whose parabolas form the lower envelope, z[k] to z[k + 1] the
    // span in which parabola v[k] is lowest.
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (!present[q])
            continue;
        if (k < 0) {
            k = 0;
            v[0] = q;
            z[0] = -inf;
            z[1] = inf;
            continue;
        }
        // z[0] is minus infinity, so the search stops at the first parabola at the latest.
        double s = intersection(f, s2, q, v[k]);
        while (s <= z[k]) {
            --k;
            s = intersection(f, s2, q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    if (k < 0) {
        for (int p = 0; p < n; ++p)
            nearest[p] = -1;
        return;
    }
    int j = 0;
    for (int p = 0; p < n; ++p) {
        while (z[j + 1] < p)
            ++j;
        nearest[p] = v[j];
    }
}

std::vector<DistanceTransform::Cell> DistanceTransform::nearestFeature(
    std::vector<bool> const& feature, int width, int height, double spacingX, double spacingY)
{
    assert(static_cast<int>(feature.size()) == width * height
        && "DistanceTransform::nearestFeature: pass width * height flags");
    int const longest = std::max(width, height);
    std::vector<int> v(longest);
    std::vector<double> z(longest + 1);

    // Down every column: the nearest feature row of each cell within its column.
    std::vector<int> nearestRow(feature.size());
    std::vector<double> columnDistance(feature.size());
    {
        std::vector<double> f(height, 0.0);
        std::vector<bool> present(height);
        std::vector<int> nearest(height);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                present[y] = feature[x * height + y];
            lowerEnvelope(f, present, spacingY * spacingY, nearest, v, z);
            for (int y = 0; y < height; ++y) {
                int r = nearest[y];
                nearestRow[x * height + y] = r;
                double d = r < 0 ? 0 : (y - r) * spacingY;
                columnDistance[x * height + y] = d * d;
            }
        }
    }

    // Along every row, over the column results: the column whose nearest feature is
    // nearest overall.
    std::vector<Cell> result(feature.size());
    std::vector<double> f(width);
    std::vector<bool> present(width);
    std::vector<int> nearest(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            present[x] = nearestRow[x * height + y] >= 0;
            f[x] = columnDistance[x * height + y];
        }
        lowerEnvelope(f, present, spacingX * spacingX, nearest, v, z);
        for (int x = 0; x < width; ++x) {
            int c = nearest[x];
            result[x * height + y] = c < 0 ? Cell {} : Cell { c, nearestRow[c * height + y] };
        }
    }
    return result;
}
