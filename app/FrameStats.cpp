/*
 * Groups frame costs by scene name and turns each group into one text line of order statistics. A
 * scene visited again adds to its existing group, and a group is created together with its first
 * cost, so the statistics never meet an empty list.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameStats::record(std::string const& scene, double milliseconds)
{
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto const& s) { return s.first == scene; });
    if (it == m_scenes.end()) {
        m_scenes.emplace_back(scene, std::vector<double> {});
        it = std::prev(m_scenes.end());
    }
    it->second.push_back(milliseconds);
}

std::vector<std::string> FrameStats::lines() const
{
    std::vector<std::string> out;
    for (auto const& [scene, costs] : m_scenes) {
        std::vector<double> sorted = costs;
        std::sort(sorted.begin(), sorted.end());
        size_t n = sorted.size();
        double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        // The nearest rank: the cost that 99 frames in a hundred stay at or under.
        size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
        double p99 = sorted[std::max<size_t>(rank, 1) - 1];
        char line[512];
        std::snprintf(line, sizeof line,
            "frame-stats %s: %zu frames, median %.3f ms, p99 %.3f ms, max %.3f ms", scene.c_str(), n, median,
            p99, sorted.back());
        out.emplace_back(line);
    }
    return out;
}
