/*
 * Draws a horizontal line with a tick at each whole centimetre and a caption below it. Each update
 * gives a child object the length that the stored density works out to, and render draws from that
 * child's box, so the line on screen and the object agree. Without a stored density the child is
 * inactive and render draws nothing.
 */
#include "screens/ReglaDensidad.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "platform/ui/Theme.h"

#include <QFont>

using namespace Platform;

namespace {

// Of the panel's height, from its top: where the bar's line lies.
constexpr float alturaLinea = 0.35f;
constexpr float altoMarca = 18;

} // namespace

void ReglaDensidad::awake()
{
    // The bar is added once, with no width until placeBar gives it one. Anchors count from the
    // bottom, so 1 - 0.35 puts it 0.65 of the way up.
    if (!m_barra)
        m_barra = &object().addChild(
            "ReglaDensidadBarra", Rect::anchored(0.5f, 1 - alturaLinea, 0, 0, 0, altoMarca));
}

void ReglaDensidad::update(float)
{
    placeBar();
}

void ReglaDensidad::placeBar()
{
    auto densidad = Display::storedDensity(engine().services().settings());
    m_barra->setActive(densidad.has_value());
    if (!densidad)
        return;
    // The density counts framebuffer pixels, whatever the canvas scale.
    float largo = centimetros / 2.54f * *densidad / engine().canvasScale();
    // With a density of 254 and a canvas scale of 2, 5 / 2.54 * 254 / 2 gives 250 canvas units,
    // which is 500 framebuffer pixels.
    Rect r = m_barra->rect();
    r.size.x = largo;
    m_barra->setRect(r);
}

void ReglaDensidad::render(RenderContext& context)
{
    if (!m_barra->activeSelf())
        return;
    Box box = object().box();
    QRectF area = context.toPixels(box);
    QRectF barra = context.toPixels(m_barra->box());
    float largo = static_cast<float>(barra.width());
    float x0 = static_cast<float>(barra.left());
    float y = static_cast<float>(barra.center().y());
    auto& p = context.painter();
    p.setPen(QPen(RenderContext::qcolor(Theme::text()), context.toPixels(3), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + largo, y));
    float tick = context.toPixels(18);
    for (int cm = 0; cm <= static_cast<int>(centimetros); ++cm) {
        float x = x0 + largo * cm / centimetros;
        // The ticks at 0 and 5 are full height, those between 0.55 of it: 18 and 9.9 canvas units.
        float alto = cm == 0 || cm == static_cast<int>(centimetros) ? tick : tick * 0.55f;
        p.drawLine(QPointF(x, y - alto / 2), QPointF(x, y + alto / 2));
    }
    QFont font(Theme::fontFamily());
    font.setPixelSize(RenderContext::fontPixels(context.toPixels(Theme::textSmall)));
    p.setFont(font);
    p.setPen(RenderContext::qcolor(Theme::textMuted()));
    // Ticks reach half their height below the line, so starting at 0.6 keeps the caption clear of
    // them.
    QRectF below(area.left(), y + tick * 0.6, area.width(), area.bottom() - y - tick * 0.6);
    QString caption = QString("%1 cm").arg(static_cast<int>(centimetros));
    p.drawText(below, Qt::AlignHCenter | Qt::AlignTop, caption);
    context.noteText(object().name(), caption,
        QFontMetricsF(font).boundingRect(below, Qt::AlignHCenter | Qt::AlignTop, caption), font.pixelSize());
}
