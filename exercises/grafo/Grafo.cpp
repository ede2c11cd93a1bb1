#include "exercises/grafo/Grafo.h"

#include "core/EstadoJuego.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

using namespace Platform;

void Grafo::start()
{
    for (auto* picture : imagen) {
        if (picture)
            picture->setActive(false);
    }
    auto* grafo = engine().findComponent<Grafomotricidad>("Main Camera");
    auto* estado = EstadoJuego::estadoJuego;
    int figura = estado ? estado->escena : 0;
    if (!grafo || !grafo->campoCargado() || figura < 0 || figura >= static_cast<int>(imagen.size())
        || !imagen[figura]) {
        Log::line("Grafo: no field or picture for figure " + std::to_string(figura) + "; no model is shown");
        return;
    }

    Box own = object().box();
    float W = own.width, H = own.height;
    auto const& x = grafo->matrizX;
    auto const& y = grafo->matrizY;
    // The box starts at the first cell of the figure, not at the centre of the
    // rectangle, so a figure that does not surround the centre is not stretched
    // towards it.
    m_hayFigura = false;
    for (int i = 0; i < x.tamX(); ++i) {
        for (int j = 0; j < x.tamY(); ++j) {
            if (x.at(i, j) != 0 || y.at(i, j) != 0)
                continue;
            float a = W * static_cast<float>(i) / static_cast<float>(x.tamX()) - W * 0.5f;
            float b = H * static_cast<float>(j) / static_cast<float>(x.tamY()) - H * 0.5f;
            if (!m_hayFigura) {
                maxPoints = { a, a, b, b };
                m_hayFigura = true;
                continue;
            }
            maxPoints[0] = std::min(maxPoints[0], a);
            maxPoints[1] = std::max(maxPoints[1], a);
            maxPoints[2] = std::min(maxPoints[2], b);
            maxPoints[3] = std::max(maxPoints[3], b);
        }
    }
    if (!m_hayFigura) {
        Log::line("Grafo: the field of figure " + std::to_string(figura) + " has no cell on the figure");
        return;
    }
    auto& picture = *imagen[figura];
    MV_ASSERT(picture.parent() == &object(), "Grafo::start: make the pictures children of the Grafo object");
    float width = maxPoints[1] - maxPoints[0];
    float height = maxPoints[3] - maxPoints[2];
    Vec2 centre { maxPoints[1] - width / 2, maxPoints[3] - height / 2 };
    float marginX = margenCeldas * W / static_cast<float>(x.tamX());
    float marginY = margenCeldas * H / static_cast<float>(x.tamY());
    picture.setRect(
        Rect::anchored(0.5f, 0.5f, centre.x, centre.y, width + 2 * marginX, height + 2 * marginY));
    picture.setActive(true);
    // The model is a large picture: decoded and scaled on the worker thread while the
    // figure shows its loading sign, so that the figure's first frame does not wait for it.
    if (auto* image = picture.get<Image>(); image && !archivosImagen[figura].empty()) {
        auto const& file = archivosImagen[figura];
        image->setPictureInBackground(file.front() == '/' ? file : engine().services().resourcePath(file));
    }
}
