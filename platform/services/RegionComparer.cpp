/*
 * Compares UTF-8 names with a Qt collator for US English and sorts them by cached collation keys.
 * Sorting works on positions and key pointers, so the texts themselves are not moved. Const calls
 * write to the key cache without a lock, so a comparer belongs to one thread at a time.
 */
#include "platform/services/RegionComparer.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace Platform {

namespace {

QLocale const& unitedStates()
{
    static QLocale const locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Looks names up without copying them into a string first.
struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

struct RegionComparer::Impl {
    QCollator collator { unitedStates() };
    mutable std::unordered_map<std::string, QCollatorSortKey, HashTexto, std::equal_to<>> keys;

    // The reference stays valid as the cache grows, since an unordered_map does not move its
    // elements when it rehashes; sortedOrder() relies on this when it collects pointers.
    QCollatorSortKey const& key(std::string_view text) const
    {
        auto it = keys.find(text);
        if (it == keys.end())
            it = keys.emplace(std::string(text), collator.sortKey(toQString(text))).first;
        return it->second;
    }
};

RegionComparer::RegionComparer()
    : m(std::make_unique<Impl>())
{
    // Set before the first key is made, because cached keys are not rebuilt. With numeric mode
    // off, "10" sorts before "9".
    m->collator.setCaseSensitivity(Qt::CaseSensitive);
    m->collator.setNumericMode(false);
}

RegionComparer::~RegionComparer() = default;

int RegionComparer::compare(std::string_view a, std::string_view b) const
{
    return m->collator.compare(toQString(a), toQString(b));
}

std::vector<size_t> RegionComparer::sortedOrder(std::vector<std::string_view> const& texts) const
{
    std::vector<QCollatorSortKey const*> keys;
    keys.reserve(texts.size());
    for (auto t : texts)
        keys.push_back(&m->key(t));
    // Each entry is the index of a source text: "b", "a", "c" gives 1, 0, 2.
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    // Names mostly arrive sorted already (the database lists them by name); a check in
    // one pass saves the sort then.
    bool sorted = true;
    for (size_t i = 1; i < keys.size() && sorted; ++i)
        sorted = keys[i - 1]->compare(*keys[i]) <= 0;
    // Equal neighbours count as sorted, so the untouched order is already the stable one.
    if (!sorted)
        std::stable_sort(
            order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a]->compare(*keys[b]) < 0; });
    return order;
}

std::string RegionComparer::toLower(std::string_view text)
{
    return unitedStates().toLower(toQString(text)).toStdString();
}

} // namespace Platform
