/*
 * Brings typed text to one stored form, working on whole code points so that characters outside
 * the basic plane are classified correctly.
 */
#include "platform/services/NameText.h"

#include <QList>
#include <QString>

namespace Platform {

std::string NameText::cleanLines(std::string_view typed)
{
    std::string out;
    out.reserve(typed.size());
    while (true) {
        auto end = typed.find('\n');
        // A carriage return before the break becomes a trailing blank and is trimmed, so "a\r\nb"
        // gives "a\nb".
        out += clean(typed.substr(0, end));
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        typed.remove_prefix(end + 1);
    }
}

std::string NameText::clean(std::string_view typed)
{
    auto text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    std::u32string kept;
    kept.reserve(static_cast<size_t>(text.size()));
    for (char32_t c : text.toUcs4()) {
        auto category = QChar::category(c);
        if (category == QChar::Other_Format)
            continue;
        // A line break or tab inside a name is a typing slip; it reads as a blank.
        if (category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_Control) {
            kept += U' ';
            continue;
        }
        kept += c;
    }
    // Composing comes after the dropping, because a joiner between "e" and a combining accent
    // would keep them apart. Trimming comes last and removes blanks made from control characters
    // at the ends.
    return QString::fromUcs4(kept.data(), static_cast<qsizetype>(kept.size()))
        .normalized(QString::NormalizationForm_C)
        .trimmed()
        .toStdString();
}

} // namespace Platform
