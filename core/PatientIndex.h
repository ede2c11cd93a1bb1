#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The active patients in list order, with what ordering and searching need kept beside
// each name: its collation key and its search form (Platform::NameKeys). Names, keys and
// forms are packed in one buffer each, so that a hundred thousand patients take a few
// megabytes and a search is one pass over one buffer.
class PatientIndex {
public:
    struct Entry {
        int idUser { -1 };
        std::string nombre;
        std::string sortKey;
        std::string searchForm;
    };

    // Replaces everything; the entries may come in any order.
    void assign(std::vector<Entry> const& entries);

    // Fills the index in one pass without a string per entry: clear, append every
    // patient, then finishAppending, which puts them in order. Entries appended in order
    // cost no sort; a few out-of-order ones at the end cost only their own.
    void clear();
    void reserve(size_t entries, size_t nameBytes, size_t keyBytes, size_t formBytes);
    void append(int idUser, std::string_view nombre, std::string_view sortKey, std::string_view searchForm);
    void finishAppending();
    // Lists the patient at its place by name, or moves it there when it is listed already.
    void put(Entry entry);
    void remove(int idUser);

    size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    int idAt(size_t position) const { return m_ids[position]; }
    std::string_view nameAt(size_t position) const { return m_names.at(position); }
    std::string_view sortKeyAt(size_t position) const { return m_keys.at(position); }
    std::string_view searchFormAt(size_t position) const
    {
        auto form = m_search.at(position);
        return form.substr(0, form.size() - 1);
    }
    std::optional<size_t> positionOf(int idUser) const;

    // The positions, in list order, of the patients whose search form contains the given
    // one; every position for an empty one.
    std::vector<uint32_t> find(std::string_view searchForm) const;
    // The same into a vector the caller keeps, so that a search per keystroke reuses one
    // buffer instead of asking for a new one each time.
    void find(std::string_view searchForm, std::vector<uint32_t>& found) const;

    // Grows with every change, so that a list drawn from the index can tell it is stale.
    uint64_t generation() const { return m_generation; }

private:
    // Strings stored end to end; ends[i] is where string i ends.
    struct Column {
        std::string bytes;
        std::vector<uint32_t> ends;

        std::string_view at(size_t i) const
        {
            uint32_t begin = i ? ends[i - 1] : 0;
            return std::string_view(bytes).substr(begin, ends[i] - begin);
        }
        void insert(size_t i, std::string_view text);
        void push(std::string_view text);
        void erase(size_t i);
        void clear();
    };

    bool inOrder(size_t a, size_t b) const;
    // Where an entry of this key and name belongs, before any entry that sorts after it.
    size_t placeFor(std::string_view sortKey, std::string_view nombre) const;

    std::vector<int> m_ids;
    Column m_names;
    Column m_keys;
    // Each form followed by a zero byte, which no form contains, so that a match never
    // runs from one name into the next.
    Column m_search;
    uint64_t m_generation { 0 };
};
