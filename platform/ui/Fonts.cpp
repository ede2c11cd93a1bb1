#include "platform/ui/Fonts.h"

#include "platform/ui/Theme.h"

#include <QFont>
#include <QStringList>

namespace Platform {

void Fonts::install()
{
    // Tried in this order for a character the house typeface lacks, before whatever
    // the system would pick. The colour emoji come last: their tall line would make a
    // label shrink the whole name to fit, so the plain symbol fonts (DejaVu has the
    // common faces) answer first.
    QFont::insertSubstitutions(QString::fromLatin1(Theme::fontFamily()),
        { "Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari", "Noto Sans Thai",
            "Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans Symbols",
            "Noto Sans Symbols2", "DejaVu Sans", "Noto Color Emoji" });
}

} // namespace Platform
