#include "screens/ReglaDensidad.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "platform/ui/Theme.h"

#include <QFont>

using namespace Platform;

void ReglaDensidad::render(RenderContext& context)
{
    auto densidad = Display::storedDensity(engine().services().settings());
    if (!densidad)
        return;
    Box box = object().box();
    // The density counts framebuffer pixels, whatever the canvas scale.
    float largo = centimetros / 2.54f * *densidad;
    QRectF area = context.toPixels(box);
    float x0 = static_cast<float>(area.center().x()) - largo / 2;
    float y = static_cast<float>(area.top() + area.height() * 0.35);
    auto& p = context.painter();
    p.setPen(QPen(RenderContext::qcolor(Theme::text()), context.toPixels(3), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + largo, y));
    float tick = context.toPixels(18);
    for (int cm = 0; cm <= static_cast<int>(centimetros); ++cm) {
        float x = x0 + largo * cm / centimetros;
        float alto = cm == 0 || cm == static_cast<int>(centimetros) ? tick : tick * 0.55f;
        p.drawLine(QPointF(x, y - alto / 2), QPointF(x, y + alto / 2));
    }
    QFont font(Theme::fontFamily());
    font.setPixelSize(std::max(1, static_cast<int>(context.toPixels(Theme::textSmall))));
    p.setFont(font);
    p.setPen(RenderContext::qcolor(Theme::textMuted()));
    p.drawText(QRectF(area.left(), y + tick * 0.6, area.width(), area.bottom() - y - tick * 0.6),
        Qt::AlignHCenter | Qt::AlignTop, QString("%1 cm").arg(static_cast<int>(centimetros)));
}
