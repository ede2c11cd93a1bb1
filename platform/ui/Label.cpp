#include "platform/ui/Label.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QTextOption>
#include <optional>

namespace Platform {

Label::Label(std::string text, float size, Color color, Align align)
    : m_text(std::move(text))
    , m_size(size)
    , m_color(color)
    , m_align(align)
{
}

namespace {
long long fittingCount = 0;
// A text this long (an observation of an edited file) is laid out once into a static
// text; drawing it again then costs no layout.
constexpr std::size_t longText = 2000;
} // namespace

struct Label::Layout {
    // What the layout was made from.
    std::string text;
    QSizeF area;
    float pixelSize { 0 };
    int flags { 0 };
    bool bold { false };
    bool elide { false };
    // What it came to.
    QFont font;
    QString drawn;
    std::optional<QStaticText> staticText;
};

Label::~Label() = default;

long long Label::fittings()
{
    return fittingCount;
}

void Label::render(RenderContext& context)
{
    if (m_text.empty())
        return;
    QRectF area = context.toPixels(object().box());
    int flags = (m_wrap && !m_elide ? Qt::TextWordWrap : 0);
    flags |= m_align == Align::Left ? Qt::AlignLeft
        : m_align == Align::Right   ? Qt::AlignRight
                                    : Qt::AlignHCenter;
    flags |= m_valign == VAlign::Top ? Qt::AlignTop
        : m_valign == VAlign::Bottom ? Qt::AlignBottom
                                     : Qt::AlignVCenter;
    float pixelSize = context.toPixels(m_size);

    auto& l = m_layout;
    if (!l || l->area != area.size() || l->pixelSize != pixelSize || l->flags != flags || l->bold != m_bold
        || l->elide != m_elide || l->text != m_text) {
        ++fittingCount;
        l = std::make_unique<Layout>();
        l->text = m_text;
        l->area = area.size();
        l->pixelSize = pixelSize;
        l->flags = flags;
        l->bold = m_bold;
        l->elide = m_elide;
        QString text = QString::fromStdString(m_text);
        QFont font(Theme::fontFamily());
        font.setBold(m_bold);
        font.setStyleStrategy(QFont::PreferAntialias);
        // Dictionary texts vary in length between languages; a text that would overflow its
        // box is drawn smaller instead of being cut.
        float fitted = pixelSize;
        for (int attempt = 0; attempt < 12 && !m_elide; ++attempt) {
            font.setPixelSize(std::max(1, static_cast<int>(fitted)));
            QFontMetricsF metrics(font);
            QRectF needed = metrics.boundingRect(QRectF(0, 0, area.width(), 1e6), flags, text);
            // Glyphs from a stand-in font (another script, an emoji) can bring a taller line
            // than the house typeface's; the lines are judged at the house typeface's height,
            // so that a name in Arabic is not drawn smaller than one in Latin letters.
            double lines = 1 + text.count(QLatin1Char('\n'));
            double line = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags & ~Qt::TextWordWrap, text).height()
                / lines;
            double height = line > metrics.height() ? needed.height() * metrics.height() / line : needed.height();
            if (height <= area.height() + 1 && needed.width() <= area.width() + 1)
                break;
            fitted *= 0.9f;
        }
        font.setPixelSize(std::max(1, static_cast<int>(fitted)));
        if (m_elide)
            text = QFontMetricsF(font).elidedText(text.simplified(), Qt::ElideRight, area.width());
        l->font = font;
        l->drawn = text;
        if (m_text.size() >= longText && !m_elide) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setTextWidth(area.width());
            QTextOption option;
            option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            option.setAlignment(static_cast<Qt::Alignment>(flags) & Qt::AlignHorizontal_Mask);
            laidOut.setTextOption(option);
            laidOut.prepare(QTransform(), font);
            l->staticText = std::move(laidOut);
        }
    }

    auto& p = context.painter();
    p.setFont(l->font);
    p.setPen(RenderContext::qcolor(m_color));
    if (!l->staticText) {
        p.drawText(area, flags, l->drawn);
        return;
    }
    double h = l->staticText->size().height();
    double y = m_valign == VAlign::Top ? area.top()
        : m_valign == VAlign::Bottom   ? area.bottom() - h
                                       : area.center().y() - h / 2;
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.drawStaticText(QPointF(area.left(), y), *l->staticText);
    p.restore();
}

} // namespace Platform
