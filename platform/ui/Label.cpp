#include "platform/ui/Label.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QTextOption>
#include <algorithm>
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
    // Where the lines stand inside the box.
    QRectF inked;
    bool cut { false };
    // How far the lines may reach past each side of the box for the font's rounding.
    double spread { 0 };
    std::optional<QStaticText> staticText;
};

Label::~Label() = default;

namespace {

// The longest start of the text that fits the box with an ellipsis after it.
template<typename Fits>
QString elided(QString const& text, QFont const& font, QRectF area, int flags, Fits const& fits)
{
    if (!(flags & Qt::TextWordWrap))
        return QFontMetricsF(font).elidedText(text.simplified(), Qt::ElideRight, area.width());
    QString ellipsis(QChar(0x2026));
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        qsizetype middle = (low + high + 1) / 2;
        if (fits(text.left(middle).trimmed() + ellipsis))
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low).trimmed() + ellipsis;
}

} // namespace

long long Label::fittings()
{
    return fittingCount;
}

float Label::heightFor(std::string const& text, float width, float size, bool bold)
{
    QFont font(Theme::fontFamily());
    font.setBold(bold);
    font.setPixelSize(RenderContext::fontPixels(size));
    QFontMetricsF metrics(font);
    // Judged as render() judges a text: at its exact size, in a box as wide as the label.
    double k = size / font.pixelSize();
    QRectF needed = metrics.boundingRect(
        QRectF(0, 0, width / k, 1e6), Qt::TextWordWrap | Qt::AlignLeft, QString::fromStdString(text));
    return static_cast<float>(std::max(needed.height(), metrics.height()) * k);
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
        // The font's size is rounded up to whole pixels, so a text at the window's scale
        // may be up to a pixel larger than its size: it is judged at its exact size, and
        // laid out as wide as that, so that it breaks into the same lines at every scale.
        float exact = pixelSize;
        auto widthFor = [&] { return area.width() * font.pixelSize() / exact; };
        auto fits = [&](QString const& candidate) {
            QFontMetricsF metrics(font);
            double k = exact / font.pixelSize();
            QRectF needed = metrics.boundingRect(QRectF(0, 0, widthFor(), 1e6), flags, candidate);
            // Glyphs from a stand-in font (another script, an emoji) can bring a taller line
            // than the house typeface's; the lines are judged at the house typeface's height,
            // so that a name in Arabic is not drawn smaller than one in Latin letters.
            double lines = 1 + candidate.count(QLatin1Char('\n'));
            double line
                = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags & ~Qt::TextWordWrap, candidate).height()
                / lines;
            double height
                = line > metrics.height() ? needed.height() * metrics.height() / line : needed.height();
            // The line's leading above the accents and below the descenders may stand out of
            // the box: no letter does.
            double leading = 0.24 * font.pixelSize();
            return (height - leading) * k <= area.height() + 1 && needed.width() * k <= area.width() + 1;
        };
        // Dictionary texts vary in length between languages; a text that would overflow its
        // box is drawn smaller instead, but never below the smallest readable size: what
        // still does not fit there ends in an ellipsis.
        float smallest = std::min(pixelSize, context.toPixels(Theme::textMinimum));
        float fitted = pixelSize;
        font.setPixelSize(RenderContext::fontPixels(fitted));
        while (!m_elide && fitted > smallest && !fits(text)) {
            fitted = std::max(smallest, fitted * 0.9f);
            exact = fitted;
            font.setPixelSize(RenderContext::fontPixels(fitted));
        }
        exact = fitted;
        double spread = (widthFor() - area.width()) / 2;
        l->spread = spread;
        if (m_elide || (m_text.size() < longText && !fits(text))) {
            text = elided(text, font, area.adjusted(-spread, 0, spread, 0), flags, fits);
            l->cut = !m_elide && !m_mayCut;
        }
        l->font = font;
        l->drawn = text;
        l->inked = QFontMetricsF(font).boundingRect(
            QRectF(QPointF(-spread, 0), QSizeF(area.width() + 2 * spread, area.height())), flags, text);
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
    if (context.audits()) {
        QRectF inked = l->staticText ? QRectF(QPointF(0, 0), area.size()) : l->inked;
        context.noteText(object().name(), l->drawn, inked.translated(area.topLeft()), l->font.pixelSize(),
            l->cut, m_diagnostic);
    }
    p.setFont(l->font);
    p.setPen(RenderContext::qcolor(m_color));
    // A text judged to fit may stand out of its box by the line's unused room above the
    // accents; that room goes above the box, so that no descender of the last line is cut.
    if (!l->staticText) {
        double over = m_valign == VAlign::Top ? 0 : std::max(0.0, l->inked.height() - area.height());
        p.drawText(area.adjusted(-l->spread, -over, l->spread, 0), flags, l->drawn);
        return;
    }
    double h = l->staticText->size().height();
    double over = std::max(0.0, h - area.height());
    double y = m_valign == VAlign::Top           ? area.top()
        : m_valign == VAlign::Bottom || over > 0 ? area.bottom() - h
                                                 : area.center().y() - h / 2;
    p.save();
    p.setClipRect(area.adjusted(0, m_valign == VAlign::Top ? 0 : -over, 0, 0), Qt::IntersectClip);
    p.drawStaticText(QPointF(area.left(), y), *l->staticText);
    p.restore();
}

} // namespace Platform
