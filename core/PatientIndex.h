#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The active patients in list order, with what searching needs kept beside each name: its
// search form (Platform::NameKeys). Names and forms are packed in one buffer each, so that
// a hundred thousand patients take a few megabytes and a search is one pass over one
// buffer. The collation keys that put the names in order are kept only while the index is
// being filled; a patient put in later finds its place by the keys of the few names its
// search passes.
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
    // Lets go of the collation keys once the index is in order (and they are stored).
    void dropKeys();
    bool hasKeys() const { return m_keys.ends.size() == m_ids.size(); }
    // Takes over another index whole; the generation still only grows.
    void replaceWith(PatientIndex&& other);
    // Lists the patient at its place by name, or moves it there when it is listed already.
    void put(Entry entry);
    void remove(int idUser);

    size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    int idAt(size_t position) const { return m_ids[position]; }
    std::string_view nameAt(size_t position) const { return m_names.at(position); }
    // Only while hasKeys().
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

    // The index as five byte strings, to be stored and handed back to assignPacked: the
    // ids, the names end to end, where each name ends, the search forms each followed by
    // a zero byte, and where each form ends (ids and ends as 32-bit numbers in the
    // machine's own order).
    template<typename Bytes> struct PackedParts {
        Bytes ids;
        Bytes names;
        Bytes nameEnds;
        Bytes forms;
        Bytes formEnds;
    };
    using Packed = PackedParts<std::string>;
    // The index's own bytes, valid until it changes.
    PackedParts<std::string_view> packed() const;
    // Replaces everything with a packed index, taking its names and forms over without a
    // copy; false, and the index left as it was, when the pieces do not fit together (a
    // stored copy damaged or of another shape).
    bool assignPacked(Packed&& packed);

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
