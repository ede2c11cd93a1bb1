/*
 * Shows marked-up text through a QTextDocument that drawing and link lookup share. Both go through
 * layoutFor(), which rebuilds the document when one of the values it compares has changed, so a
 * press is tested against the same line breaks that were drawn. Presses that end inside the label
 * go to the handlers with their canvas point, which a handler can pass to linkAt().
 */
#include "platform/ui/RichLabel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>
#include <algorithm>

namespace Platform {

struct RichLabel::Layout {
    QTextDocument document;
    std::string text;
    float scale { 0 };
    Box box;
    float size { 0 };
    Color color;
    double top { 0 }; // framebuffer pixels from the box's top to the text's top
};

RichLabel::RichLabel(std::string text, float size, Color color, Align align)
    : Label(std::move(text), size, color, align)
{
}

RichLabel::~RichLabel() = default;

std::string RichLabel::escape(std::string const& plain)
{
    return QString::fromStdString(plain).toHtmlEscaped().toStdString();
}

void RichLabel::onClick(std::string handler, std::function<void(Vec2)> action)
{
    m_handlers.push_back({ std::move(handler), std::move(action) });
}

bool RichLabel::runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
{
    // Handlers here take a point and no argument, so a query that carries an argument never
    // matches.
    return !argument && std::any_of(m_handlers.begin(), m_handlers.end(), [&](Handler const& h) {
        return h.name == handler;
    });
}

void RichLabel::pressEnded(Vec2 point, bool inside)
{
    if (!inside)
        return;
    // The loop runs over a copy, so an action that calls onClick() cannot invalidate the
    // iteration; a handler added that way first runs at the next press.
    auto handlers = m_handlers;
    for (auto& h : handlers) {
        if (h.action)
            h.action(point);
    }
}

RichLabel::Layout& RichLabel::layoutFor(float scale) const
{
    Box box = object().box();
    if (!m_layout)
        m_layout = std::make_unique<Layout>();
    auto& l = *m_layout;
    if (l.text == text() && l.scale == scale && l.box == box && l.size == fontSize() && l.color == color())
        return l;
    l.text = text();
    l.scale = scale;
    l.box = box;
    l.size = fontSize();
    l.color = color();

    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(fontSize() * scale));
    l.document.setDefaultFont(font);
    // Qt's default document margin would inset the text from the box and shift the link positions.
    l.document.setDocumentMargin(0);
    QColor link = RenderContext::qcolor(Theme::primary());
    QColor ink = RenderContext::qcolor(color());
    // The style sheet has to be set before setHtml(), since Qt applies it while parsing and leaves
    // existing content as it is.
    l.document.setDefaultStyleSheet(
        QString("body { color: %1; } a { color: %2; text-decoration: underline; font-weight: 600; }")
            .arg(ink.name(), link.name()));
    char const* alignment = align() == Align::Center ? "center" : align() == Align::Right ? "right" : "left";
    QString body = QString::fromStdString(text());
    // HTML folds a newline into a space, so line breaks need their own tag.
    body.replace("\n", "<br>");
    l.document.setHtml(QString("<body><div align=\"%1\">%2</div></body>").arg(alignment, body));
    l.document.setTextWidth(box.width * scale);
    // Centres the text vertically, which needs the text width set first because wrapping decides
    // the height. Text 60 pixels high in a box of 100 starts 20 down; text taller than the box
    // starts at its top.
    l.top = std::max(0.0, (box.height * scale - l.document.size().height()) / 2);
    return l;
}

std::optional<std::string> RichLabel::linkAt(Vec2 canvasPoint) const
{
    if (!isAttached())
        return std::nullopt;
    Box box = object().box();
    if (!box.contains(canvasPoint))
        return std::nullopt;
    float scale = engine().canvasScale();
    auto& l = layoutFor(scale);
    // Canvas y grows upwards and document y downwards. With a box from y 100 to 150, a point at
    // 140, scale 2 and top 5, the document y is (150 - 140) x 2 - 5 = 15.
    QPointF local((canvasPoint.x - box.x) * scale, (box.y + box.height - canvasPoint.y) * scale - l.top);
    QString anchor = l.document.documentLayout()->anchorAt(local);
    if (anchor.isEmpty())
        return std::nullopt;
    return anchor.toStdString();
}

void RichLabel::render(RenderContext& context)
{
    if (text().empty())
        return;
    auto& l = layoutFor(context.scale());
    QRectF area = context.toPixels(object().box());
    auto& p = context.painter();
    p.save();
    p.translate(area.left(), area.top() + l.top);
    l.document.drawContents(&p, QRectF(0, 0, area.width(), area.height()));
    p.restore();
    if (context.audits()) {
        QSizeF used = l.document.size();
        // The document's own width is the full box width set for wrapping, so idealWidth() gives
        // the extent of the words: 100 pixels of centred text in 300 begin at 100.
        double left = align() == Align::Left ? 0
            : align() == Align::Right        ? area.width() - l.document.idealWidth()
                                             : (area.width() - l.document.idealWidth()) / 2;
        context.noteText(object().name(), l.document.toPlainText(),
            QRectF(area.left() + left, area.top() + l.top,
                std::min<double>(l.document.idealWidth(), area.width()),
                std::min(used.height(), area.height() - l.top)),
            l.document.defaultFont().pixelSize());
    }
}

} // namespace Platform
