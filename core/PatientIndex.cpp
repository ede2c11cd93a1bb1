/*
 * Builds, changes and searches a sorted patient list held in parallel columns, where one position
 * means the same patient in each. A change must therefore reach all columns, the sort keys
 * excepted once they are dropped. Bulk filling appends in any order and sorts at the end, while
 * single changes look up their place and keep the order. A search runs over one buffer of
 * zero-ended forms and maps each match back to its position.
 */
#include "core/PatientIndex.h"

#include "platform/services/NameKeys.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

namespace {

// A strict order, as std::sort requires: two equal entries give false both ways round. Bytes
// compare as unsigned, so with equal keys "Ana" comes before "ana", and a name starting with a
// non-ASCII UTF-8 letter comes after both.
bool before(std::string_view keyA, std::string_view nameA, std::string_view keyB, std::string_view nameB)
{
    // Names the collation holds equal keep the order of their bytes, the order in which
    // the database hands them over.
    if (int c = keyA.compare(keyB); c != 0)
        return c < 0;
    return nameA < nameB;
}

// A view without a copy: three 32-bit ends give 12 bytes. It is valid only until the vector
// changes.
template<typename T> std::string_view bytesOf(std::vector<T> const& v)
{
    return { reinterpret_cast<char const*>(v.data()), v.size() * sizeof(T) };
}

// A stored vector of 32-bit numbers; false when the bytes are not a whole number of them.
template<typename T> bool readInto(std::string_view bytes, std::vector<T>& out)
{
    if (bytes.size() % sizeof(T) != 0)
        return false;
    out.resize(bytes.size() / sizeof(T));
    // memcpy asks for no alignment of the stored bytes. It is left out for an empty input, where
    // the vector's data may be null.
    if (!bytes.empty())
        std::memcpy(out.data(), bytes.data(), bytes.size());
    return true;
}

// Ends that grow and stop at the end of their bytes.
bool endsFit(std::vector<uint32_t> const& ends, size_t bytes)
{
    // Column::at takes lengths as differences of neighbouring ends, so they must not fall. For 7
    // bytes, 3, 3, 7 fits, the second string being empty, while 3, 2, 7 does not. No ends at all
    // fit only zero bytes.
    uint32_t last = 0;
    for (auto end : ends) {
        if (end < last)
            return false;
        last = end;
    }
    return last == bytes;
}

// Gives put the same shape of form that append writes directly: zero bytes inside are dropped and
// one is added at the end.
std::string terminated(std::string_view form)
{
    std::string out;
    out.reserve(form.size() + 1);
    for (char c : form) {
        if (c != '\0')
            out += c;
    }
    out += '\0';
    return out;
}

} // namespace

// Puts text before string i, or at the end when i is the count. With "ab" and "cd", ends 2 and 4,
// inserting "xyz" at 1 gives "abxyzcd" and ends 2, 5, 7: every later end moves by the new length.
void PatientIndex::Column::insert(size_t i, std::string_view text)
{
    uint32_t begin = i ? ends[i - 1] : 0;
    bytes.insert(begin, text);
    auto size = static_cast<uint32_t>(text.size());
    ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(i), begin + size);
    for (size_t k = i + 1; k < ends.size(); ++k)
        ends[k] += size;
}

// The reverse of insert: taking string 1 out of ends 2, 5, 7 leaves 2 and 4. The size is worked
// out before its end is removed, and i must be an existing position.
void PatientIndex::Column::erase(size_t i)
{
    uint32_t begin = i ? ends[i - 1] : 0;
    uint32_t size = ends[i] - begin;
    bytes.erase(begin, size);
    ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t k = i; k < ends.size(); ++k)
        ends[k] -= size;
}

void PatientIndex::Column::clear()
{
    bytes.clear();
    ends.clear();
}

void PatientIndex::Column::push(std::string_view text)
{
    bytes.append(text);
    ends.push_back(static_cast<uint32_t>(bytes.size()));
}

// The generation stays as it is here and in append; finishAppending moves it on once the list is
// in order.
void PatientIndex::clear()
{
    m_ids.clear();
    m_names.clear();
    m_keys.clear();
    m_search.clear();
}

void PatientIndex::reserve(size_t entries, size_t nameBytes, size_t keyBytes, size_t formBytes)
{
    m_ids.reserve(entries);
    m_names.ends.reserve(entries);
    m_keys.ends.reserve(entries);
    m_search.ends.reserve(entries);
    m_names.bytes.reserve(nameBytes);
    m_keys.bytes.reserve(keyBytes);
    // One byte more per entry, for the zero that closes each form.
    m_search.bytes.reserve(formBytes + entries);
}

void PatientIndex::append(
    int idUser, std::string_view nombre, std::string_view sortKey, std::string_view searchForm)
{
    m_ids.push_back(idUser);
    m_names.push(nombre);
    m_keys.push(sortKey);
    // Zero bytes inside a form are dropped, because find relies on the closing one being the only
    // one.
    for (char c : searchForm) {
        if (c != '\0')
            m_search.bytes += c;
    }
    m_search.bytes += '\0';
    m_search.ends.push_back(static_cast<uint32_t>(m_search.bytes.size()));
}

void PatientIndex::replaceWith(PatientIndex&& other)
{
    // Goes past both counters: 5 here and 7 there give 8, so a list drawn from either index is
    // seen to be stale.
    auto generation = std::max(m_generation, other.m_generation) + 1;
    m_ids = std::move(other.m_ids);
    m_names = std::move(other.m_names);
    m_keys = std::move(other.m_keys);
    m_search = std::move(other.m_search);
    m_generation = generation;
}

void PatientIndex::dropKeys()
{
    // clear alone would keep the memory, hence the requests to shrink. Afterwards hasKeys is
    // false, except for an empty index, where both counts are 0.
    m_keys.clear();
    m_keys.bytes.shrink_to_fit();
    m_keys.ends.shrink_to_fit();
}

PatientIndex::PackedParts<std::string_view> PatientIndex::packed() const
{
    // The sort keys are not part of it, so an index filled by assignPacked has none.
    return { bytesOf(m_ids), m_names.bytes, bytesOf(m_names.ends), m_search.bytes, bytesOf(m_search.ends) };
}

bool PatientIndex::assignPacked(Packed&& packed)
{
    // Everything is built and checked in locals, and the members are assigned only after the last
    // check, so a refusal leaves the index untouched.
    std::vector<int> ids;
    Column names;
    Column search;
    if (!readInto(packed.ids, ids) || !readInto(packed.nameEnds, names.ends)
        || !readInto(packed.formEnds, search.ends))
        return false;
    names.bytes = std::move(packed.names);
    search.bytes = std::move(packed.forms);
    if (names.ends.size() != ids.size() || search.ends.size() != ids.size()
        || !endsFit(names.ends, names.bytes.size()) || !endsFit(search.ends, search.bytes.size()))
        return false;
    // Every form ends in its zero byte and holds no other, so that no match runs from one
    // name into the next.
    uint32_t begin = 0;
    // The test for an empty piece comes first, since end - 1 would lie before its start. For "ana"
    // and its zero, begin 0 and end 4, byte 3 must be zero and memchr looks at bytes 0 to 2 only.
    for (auto end : search.ends) {
        if (end == begin || search.bytes[end - 1] != '\0'
            || std::memchr(search.bytes.data() + begin, '\0', end - 1 - begin))
            return false;
        begin = end;
    }
    m_ids = std::move(ids);
    m_names = std::move(names);
    m_search = std::move(search);
    m_keys.clear();
    ++m_generation;
    return true;
}

bool PatientIndex::inOrder(size_t a, size_t b) const
{
    // Asks whether b sorts before a and negates it, so equal neighbours count as being in order.
    return !before(m_keys.at(b), m_names.at(b), m_keys.at(a), m_names.at(a));
}

void PatientIndex::finishAppending()
{
    ++m_generation;
    size_t n = m_ids.size();
    // Counts the ordered run at the front. Keys a, c, e, b, d stop it at 3, so only b and d are
    // sorted and then merged in. Starting at 1 makes an empty or single-entry list return at once.
    size_t sorted = 1;
    while (sorted < n && inOrder(sorted - 1, sorted))
        ++sorted;
    if (sorted >= n)
        return;
    // Positions are sorted instead of the packed strings, which could not be swapped without
    // shifting the bytes between them. The columns are then copied once in the final order.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    auto less = [this](uint32_t a, uint32_t b) {
        return before(m_keys.at(a), m_names.at(a), m_keys.at(b), m_names.at(b));
    };
    auto middle = order.begin() + static_cast<std::ptrdiff_t>(sorted);
    std::sort(middle, order.end(), less);
    std::inplace_merge(order.begin(), middle, order.end(), less);

    PatientIndex sortedIndex;
    sortedIndex.reserve(n, m_names.bytes.size(), m_keys.bytes.size(), m_search.bytes.size());
    for (uint32_t i : order) {
        sortedIndex.m_ids.push_back(m_ids[i]);
        sortedIndex.m_names.push(m_names.at(i));
        sortedIndex.m_keys.push(m_keys.at(i));
        sortedIndex.m_search.push(m_search.at(i));
    }
    // Taken over member by member, so that m_generation, already moved on above, is kept.
    m_ids = std::move(sortedIndex.m_ids);
    m_names = std::move(sortedIndex.m_names);
    m_keys = std::move(sortedIndex.m_keys);
    m_search = std::move(sortedIndex.m_search);
}

void PatientIndex::assign(std::vector<Entry> const& entries)
{
    clear();
    for (auto const& e : entries)
        append(e.idUser, e.nombre, e.sortKey, e.searchForm);
    finishAppending();
}

// A binary search for the first entry that does not sort before the given one. Without stored keys
// it makes the key of each name it passes, at most 17 for 100,000 patients, so sortKey must come
// from NameKeys as well.
size_t PatientIndex::placeFor(std::string_view sortKey, std::string_view nombre) const
{
    size_t low = 0;
    size_t high = m_ids.size();
    bool const keyed = hasKeys();
    std::string made;
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (!keyed)
            made = Platform::NameKeys::sortKey(m_names.at(mid));
        if (before(keyed ? m_keys.at(mid) : std::string_view(made), m_names.at(mid), sortKey, nombre))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::optional<size_t> PatientIndex::positionOf(int idUser) const
{
    // A scan from the front, because the ids stand in name order and not in number order.
    auto it = std::find(m_ids.begin(), m_ids.end(), idUser);
    if (it == m_ids.end())
        return std::nullopt;
    return static_cast<size_t>(it - m_ids.begin());
}

void PatientIndex::put(Entry entry)
{
    // Asked before anything changes: once an id is erased the counts differ, and hasKeys would
    // answer wrongly halfway through.
    bool const keyed = hasKeys();
    // The old entry leaves all columns before placeFor runs, so the search sees matching columns
    // and a renamed patient is not compared with its former self.
    if (auto old = positionOf(entry.idUser)) {
        m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(*old));
        m_names.erase(*old);
        if (keyed)
            m_keys.erase(*old);
        m_search.erase(*old);
    }
    size_t at = placeFor(entry.sortKey, entry.nombre);
    m_ids.insert(m_ids.begin() + static_cast<std::ptrdiff_t>(at), entry.idUser);
    m_names.insert(at, entry.nombre);
    if (keyed)
        m_keys.insert(at, entry.sortKey);
    m_search.insert(at, terminated(entry.searchForm));
    ++m_generation;
}

void PatientIndex::remove(int idUser)
{
    auto at = positionOf(idUser);
    // An id that is not listed changes nothing, and the generation stays too, so drawn lists
    // remain valid.
    if (!at)
        return;
    bool const keyed = hasKeys();
    m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(*at));
    m_names.erase(*at);
    if (keyed)
        m_keys.erase(*at);
    m_search.erase(*at);
    ++m_generation;
}

std::vector<uint32_t> PatientIndex::find(std::string_view searchForm) const
{
    std::vector<uint32_t> found;
    find(searchForm, found);
    return found;
}

void PatientIndex::find(std::string_view searchForm, std::vector<uint32_t>& found) const
{
    found.clear();
    if (searchForm.empty()) {
        found.resize(m_ids.size());
        std::iota(found.begin(), found.end(), 0u);
        return;
    }
    // A form with a zero byte cannot be inside one name.
    if (searchForm.find('\0') != std::string_view::npos)
        return;
    // One pass over all forms. The searched text holds no zero byte here, so a match always lies
    // inside a single form.
    auto const* data = m_search.bytes.data();
    auto const* end = data + m_search.bytes.size();
    auto const* from = data;
    auto const& ends = m_search.ends;
    size_t position = 0;
    while (from < end) {
        auto const* hit = static_cast<char const*>(
            memmem(from, static_cast<size_t>(end - from), searchForm.data(), searchForm.size()));
        if (!hit)
            break;
        auto offset = static_cast<uint32_t>(hit - data);
        // Matches come in order and are mostly close together: gallop from the last one
        // to the name that holds this one.
        size_t step = 1;
        // Ends are exclusive, so the match belongs to the first end greater than its offset. With
        // ends 4, 9, 12 and a match at 10 from position 0, step grows to 2, the range covers 9 and
        // 12, and upper_bound gives position 2.
        while (position + step < ends.size() && ends[position + step] <= offset)
            step *= 2;
        auto low = ends.begin() + static_cast<std::ptrdiff_t>(position + step / 2);
        auto high = ends.begin() + static_cast<std::ptrdiff_t>(std::min(position + step + 1, ends.size()));
        position = static_cast<size_t>(std::upper_bound(low, high, offset) - ends.begin());
        found.push_back(static_cast<uint32_t>(position));
        // The next name starts where this one ends; one match per name is enough.
        from = data + ends[position];
        ++position;
    }
}
