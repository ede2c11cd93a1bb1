#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Orders names as a person reading en-US expects, not by character codes: letter case
// and accents come after the letters themselves, so "ana" sorts before "DANIEL" and
// "Álvaro" beside "Alvaro". Works on strings, and on records through their `nombre`.
class RegionComparer {
public:
    RegionComparer();
    ~RegionComparer();
    RegionComparer(RegionComparer const&) = delete;
    RegionComparer& operator=(RegionComparer const&) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;

    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
    template<typename Record>
    requires requires(Record r) { r.nombre; }
    bool operator()(Record const& a, Record const& b) const { return compare(a.nombre, b.nombre) < 0; }

    // Sorts records by name, stably. The comparison keys of names already seen are kept,
    // so sorting the same patients again (a search keystroke) costs little.
    template<typename Record> void sort(std::vector<Record>& records) const
    {
        std::vector<std::string_view> names;
        names.reserve(records.size());
        for (auto const& r : records)
            names.push_back(r.nombre);
        auto order = sortedOrder(names);
        bool unchanged = true;
        for (size_t i = 0; i < order.size() && unchanged; ++i)
            unchanged = order[i] == i;
        if (unchanged)
            return;
        std::vector<Record> sorted;
        sorted.reserve(records.size());
        for (size_t i : order)
            sorted.push_back(std::move(records[i]));
        records = std::move(sorted);
    }

    // The positions of the texts in sorted order, equal texts keeping their order.
    std::vector<size_t> sortedOrder(std::vector<std::string_view> const& texts) const;

    // Lower case as the en-US culture writes it, for searching.
    static std::string toLower(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Platform
