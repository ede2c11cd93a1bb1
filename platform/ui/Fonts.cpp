/*
 * Names the families that fill in for characters the house typeface lacks, and draws a sample line
 * into a throwaway image to get the font work done ahead of the first frame. Nothing is kept here:
 * what both steps leave behind is Qt's own font state, shared by the whole process.
 */
#include "platform/ui/Fonts.h"

#include "platform/ui/Theme.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace Platform {

void Fonts::install()
{
    // Tried in this order for a character the house typeface lacks, before whatever
    // the system would pick: the colour emoji before the plain symbol fonts.
    QFont::insertSubstitutions(QString::fromLatin1(Theme::fontFamily()),
        { "Noto Sans", "Noto Color Emoji", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari",
            "Noto Sans Thai", "Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans Symbols",
            "Noto Sans Symbols2", "DejaVu Sans" });
}

void Fonts::warmUp()
{
    QImage scratch(2048, 96, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QString const sample = QString::fromUtf8(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;/()%-+ \u00e1\u00e9\u00ed"
        "\u00f3\u00fa\u00f1\u00fc\u00e7\u00c1\u00c9\u00cd\u00d3\u00da\u00d1 \u2026 \u2039");
    for (float size :
        { Theme::textSmall, Theme::textBody, Theme::textLarge, Theme::textHeading, Theme::textTitle }) {
        // Qt keeps separate glyphs for each size and weight, so five sizes in plain and bold make
        // ten draws. A size that is not listed here is paid for when a screen first uses it.
        for (bool bold : { false, true }) {
            QFont font(QString::fromLatin1(Theme::fontFamily()));
            font.setBold(bold);
            font.setStyleStrategy(QFont::PreferAntialias);
            font.setPixelSize(static_cast<int>(size));
            painter.setFont(font);
            painter.drawText(
                QRectF(0, 0, scratch.width(), scratch.height()), Qt::AlignLeft | Qt::AlignVCenter, sample);
        }
    }
}

} // namespace Platform
