#include "platform/ui/Fonts.h"

#include "platform/ui/Theme.h"

#include <QFont>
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

} // namespace Platform
