#include "platform/ui/Label.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QFont>
#include <QFontMetricsF>

namespace Platform {

Label::Label(std::string text, float size, Color color, Align align)
    : m_text(std::move(text))
    , m_size(size)
    , m_color(color)
    , m_align(align)
{
}

void Label::render(RenderContext& context)
{
    if (m_text.empty())
        return;
    QRectF area = context.toPixels(object().box());
    QString text = QString::fromStdString(m_text);
    int flags = (m_wrap && !m_elide ? Qt::TextWordWrap : 0);
    flags |= m_align == Align::Left ? Qt::AlignLeft
        : m_align == Align::Right   ? Qt::AlignRight
                                    : Qt::AlignHCenter;
    flags |= m_valign == VAlign::Top ? Qt::AlignTop
        : m_valign == VAlign::Bottom ? Qt::AlignBottom
                                     : Qt::AlignVCenter;

    QFont font(Theme::fontFamily());
    font.setBold(m_bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Dictionary texts vary in length between languages; a text that would overflow its
    // box is drawn smaller instead of being cut.
    float pixelSize = context.toPixels(m_size);
    for (int attempt = 0; attempt < 12 && !m_elide; ++attempt) {
        font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
        QFontMetricsF metrics(font);
        QRectF needed = metrics.boundingRect(QRectF(0, 0, area.width(), 1e6), flags, text);
        // Glyphs from a stand-in font (another script, an emoji) can bring a taller line
        // than the house typeface's; the lines are judged at the house typeface's height,
        // so that a name in Arabic is not drawn smaller than one in Latin letters.
        double lines = 1 + text.count(QLatin1Char('\n'));
        double line
            = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags & ~Qt::TextWordWrap, text).height() / lines;
        double height = line > metrics.height() ? needed.height() * metrics.height() / line : needed.height();
        if (height <= area.height() + 1 && needed.width() <= area.width() + 1)
            break;
        pixelSize *= 0.9f;
    }
    if (m_elide) {
        font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
        text = QFontMetricsF(font).elidedText(text.simplified(), Qt::ElideRight, area.width());
    }
    auto& p = context.painter();
    p.setFont(font);
    p.setPen(RenderContext::qcolor(m_color));
    p.drawText(area, flags, text);
}

} // namespace Platform
