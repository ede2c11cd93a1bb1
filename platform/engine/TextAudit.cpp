/*
 * Records where texts are drawn and reports the ones that are too small, overlap or were cut. A
 * placed text keeps the region of whole units still visible, and a later cover takes its own area
 * out of it, so notes must arrive in drawing order. The reports then read what is left; texts
 * noted by size alone have no place and enter only the size report.
 */
#include "platform/engine/TextAudit.h"

#include "platform/services/Numbers.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A line's box runs from the top of its accents to the bottom of its descenders; two
// lines set tight one above the other touch there without any letter touching.
QRect letters(QRectF area, float size)
{
    // At size 20 this trims 2.4 from the top and the bottom and 1 from each side.
    QRectF inner = area.adjusted(1, size * 0.12f, -1, -size * 0.12f);
    if (inner.isEmpty())
        return {};
    // Rounded outward, so a part of a unit counts as shown. QRect's corner points are inclusive,
    // hence the -1: a right edge of 10.2 makes 10 the last column.
    return QRect(
        QPoint(static_cast<int>(std::floor(inner.left())), static_cast<int>(std::floor(inner.top()))),
        QPoint(
            static_cast<int>(std::ceil(inner.right())) - 1, static_cast<int>(std::ceil(inner.bottom())) - 1));
}

std::string describe(TextAudit::Text const& t)
{
    std::string shown = t.text.size() > 60 ? t.text.substr(0, 57) + "..." : t.text;
    return "\"" + t.owner + "\" (\"" + shown + "\")";
}

} // namespace

void TextAudit::noteText(
    std::string owner, QString const& text, QRectF area, float size, bool cut, bool diagnostic)
{
    QRect shown = letters(area, size);
    if (text.trimmed().isEmpty() || shown.isEmpty())
        return;
    m_texts.push_back({ std::move(owner), text.toStdString(), area, QRegion(shown), size, cut, diagnostic });
}

void TextAudit::noteSize(std::string owner, float size)
{
    m_unplaced.push_back({ std::move(owner), {}, {}, {}, size, false, false });
}

void TextAudit::noteCover(QRectF cover)
{
    // Rounded inward, the opposite of letters(), so a partly covered unit stays visible: a cover
    // from 0.4 to 10.6 hides columns 1 to 9.
    QRect hidden(QPoint(static_cast<int>(std::ceil(cover.left())), static_cast<int>(std::ceil(cover.top()))),
        QPoint(static_cast<int>(std::floor(cover.right())) - 1,
            static_cast<int>(std::floor(cover.bottom())) - 1));
    if (hidden.isEmpty())
        return;
    for (auto& t : m_texts)
        t.visible -= hidden;
    // A text hidden completely leaves the list and so is missing from all three reports.
    std::erase_if(m_texts, [](Text const& t) { return t.visible.isEmpty(); });
}

std::vector<std::string> TextAudit::textsSmallerThan(float minimum) const
{
    std::vector<std::string> found;
    for (auto const* list : { &m_texts, &m_unplaced }) {
        for (auto const& t : *list) {
            // The slack lets 11.995 pass for a minimum of 12.
            if (t.diagnostic || t.size >= minimum - 0.01f)
                continue;
            found.push_back(describe(t) + " is drawn at " + Numbers::formatFloat(t.size) + " units, below "
                + Numbers::formatFloat(minimum));
        }
    }
    return found;
}

std::vector<std::string> TextAudit::overlappingTexts() const
{
    std::vector<std::string> found;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        for (size_t j = i + 1; j < m_texts.size(); ++j) {
            // A developer's overlay labels the whole screen over whatever stands there.
            if (m_texts[i].diagnostic || m_texts[j].diagnostic)
                continue;
            if (m_texts[i].visible.intersects(m_texts[j].visible))
                found.push_back(describe(m_texts[i]) + " and " + describe(m_texts[j]) + " overlap");
        }
    }
    return found;
}

std::vector<std::string> TextAudit::cutTexts() const
{
    std::vector<std::string> found;
    for (auto const& t : m_texts) {
        if (t.cut)
            found.push_back(describe(t) + " is cut short: its box is too small for it");
    }
    return found;
}

} // namespace Platform
