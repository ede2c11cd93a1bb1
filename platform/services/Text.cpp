/*
 * Splits, picks, replaces and capitalizes text held as UTF-8. part() splits the whole text on each
 * call, so for several parts of one text it is cheaper to call split() once and then piece().
 */
#include "platform/services/Text.h"

#include <QLocale>
#include <QString>
#include <algorithm>

namespace Platform {

std::vector<std::string> Text::split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    // One part more than there are separators, so empty text gives one empty part and not an empty
    // list.
    parts.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Text::piece(std::vector<std::string> const& parts, int k)
{
    return k >= 0 && k < static_cast<int>(parts.size()) ? parts[k] : std::string();
}

std::string Text::part(std::string_view text, char separator, int index)
{
    auto parts = split(text, separator);
    if (index < 0 || index >= static_cast<int>(parts.size()))
        return {};
    return parts[index];
}

std::string Text::replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty())
        return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the pattern is not
        // replaced again: "a" to "aa" turns "aba" into "aabaa".
        at += to.size();
    }
    return text;
}

std::string Text::capitalizeFirst(std::string const& text)
{
    QString s = QString::fromStdString(text);
    if (s.isEmpty())
        return text;
    // A letter outside the basic plane takes two UTF-16 units.
    int length = s.at(0).isHighSurrogate() && s.size() > 1 ? 2 : 1;
    // The result can be longer than the input, as "ß" becomes "SS", so it is joined to the rest
    // and not written in place.
    QString first = QLocale().toUpper(s.left(length));
    return (first + s.mid(length)).toStdString();
}

} // namespace Platform
