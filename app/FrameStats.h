#pragma once

#include <string>
#include <utility>
#include <vector>

// The cost of every frame of a scripted run, by the scene it ran in, for --frame-stats.
class FrameStats {
public:
    void record(std::string const& scene, double milliseconds);
    // One line per scene, in the order the scenes were first visited: the frames, and
    // the median, 99th percentile and largest cost in milliseconds.
    std::vector<std::string> lines() const;

private:
    std::vector<std::pair<std::string, std::vector<double>>> m_scenes;
};
