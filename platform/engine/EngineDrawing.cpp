// Drawing the tree into the framebuffer and the display picture, offscreen pictures, text
// audits and screenshots.
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <QImage>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Platform {

void Engine::setResolution(int width, int height)
{
    MV_ASSERT(width > 0 && height > 0, "Engine::setResolution: pass a positive width and height");
    m_width = width;
    m_height = height;
    // A scene that sets the size it already has keeps its frame, and a new size lets the
    // old frame go first: two full frames at once are a scene start's largest moment.
    if (!m_framebuffer || m_framebuffer->size() != QSize(m_width, m_height)) {
        m_framebuffer.reset();
        m_framebuffer = std::make_unique<QImage>(m_width, m_height, QImage::Format_RGB32);
    }
    m_framebuffer->fill(Qt::black);
    requestRepaint();
}

QImage const& Engine::framebuffer()
{
    // What is asked for is the screen as it stands; frames that changed nothing, or a
    // window drawn at its own size, may have left the framebuffer behind. At the end of a
    // frame drawn into it, with nothing changed since, it is the screen already.
    if (!m_framebufferDrawn)
        render();
    return *m_framebuffer;
}

void Engine::setDisplaySize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        m_display.reset();
    } else if (!m_display || m_display->width() != width || m_display->height() != height) {
        m_display = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
        m_display->fill(RenderContext::qcolor(m_clearColor));
    }
    requestRepaint();
}

QImage const& Engine::displayImage() const
{
    return m_display ? *m_display : *m_framebuffer;
}

bool Engine::saveScreenshot(std::string const& path)
{
    // Whole or not at all: a capture that a results screen finds is always readable.
    QImage const& frame = framebuffer();
    bool saved
        = AtomicFile::writeWith(path, [&frame](QIODevice& device) { return frame.save(&device, "PNG"); });
    if (!saved)
        Log::line("Engine: cannot write the screen capture " + path);
    return saved;
}

void Engine::saveScreenshotInBackground(
    Weak<Component> owner, std::string const& path, std::function<void(bool)> done)
{
    // The copy shares the pixels until the next frame is drawn over the framebuffer,
    // which then draws into pixels of its own.
    QImage frame = framebuffer();
    runInBackground(
        std::move(owner),
        [frame = std::move(frame), path] {
            bool saved = AtomicFile::writeWith(
                path, [&frame](QIODevice& device) { return frame.save(&device, "PNG"); });
            if (!saved)
                Log::line("Engine: cannot write the screen capture " + path);
            return saved;
        },
        std::move(done));
}

void Engine::render()
{
    paintTree(*m_framebuffer);
}

Picture Engine::renderOffscreen()
{
    QImage target(m_width, m_height, QImage::Format_RGB32);
    paintTree(target);
    return Picture(std::move(target));
}

Picture Engine::renderOffscreen(std::vector<Object*> const& objects)
{
    QImage target(m_width, m_height, QImage::Format_RGB32);
    paintTree(target, nullptr, &objects);
    return Picture(std::move(target));
}

TextAudit Engine::auditText()
{
    // A window lays the frame out for the pixels it shows it on, where a font rounds to
    // whole pixels and a line may break or be cut otherwise than in the frame; the check
    // reads what is shown there. Sizes are still noted in frame units.
    QImage const& shown = displayImage();
    QImage target(shown.width(), shown.height(), QImage::Format_RGB32);
    TextAudit audit;
    paintTree(target, &audit);
    return audit;
}

void Engine::paintTree(QImage& target, TextAudit* audit, std::vector<Object*> const* only)
{
    target.fill(RenderContext::qcolor(m_clearColor));
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    RenderContext context(painter, target.height() / 1080.f, target.height());
    context.setAudit(audit);
    if (only) {
        for (auto* o : *only) {
            if (o && o->activeInHierarchy() && !o->pendingDestroy())
                paintObject(*o, context);
        }
        return;
    }
    // A check audits every text, covered or not; a frame drawn under a cover starts at it.
    if (!audit)
        m_coverToReach = frameCover(*m_persistentRoot, context, frameCover(*m_sceneRoot, context, nullptr));
    paintObject(*m_sceneRoot, context);
    paintObject(*m_persistentRoot, context);
    m_coverToReach = nullptr;
}

Object* Engine::frameCover(Object& o, RenderContext& context, Object* found) const
{
    if (!o.activeSelf() || o.m_pendingDestroy || (o.m_layer && o.m_layer->enabled()))
        return found;
    auto const* device = context.painter().device();
    QRectF const frame(0, 0, device->width(), device->height());
    for (auto& c : o.m_components) {
        if (!c->enabled())
            continue;
        if (auto box = c->opaqueBox(); box && context.toPixels(*box).contains(frame))
            found = &o;
        if (c->clipsChildrenTo())
            return found;
    }
    for (auto& child : o.m_children)
        found = frameCover(*child, context, found);
    return found;
}

void Engine::releaseHiddenLayers(Object& o, bool hidden)
{
    hidden = hidden || !o.activeSelf();
    if (hidden && o.m_layer)
        o.m_layer->release();
    for (auto& child : o.m_children)
        releaseHiddenLayers(*child, hidden);
}

void Engine::paintObject(Object& o, RenderContext& context, bool insideOwnLayer)
{
    if (!o.activeSelf() || o.m_pendingDestroy)
        return;
    if (m_coverToReach) {
        if (&o == m_coverToReach) {
            m_coverToReach = nullptr;
        } else {
            // Under the cover: only the way down to it is followed, drawing nothing.
            bool holdsCover = false;
            for (Object* p = m_coverToReach->parent(); p && !holdsCover; p = p->parent())
                holdsCover = p == &o;
            if (holdsCover) {
                for (auto& child : o.m_children)
                    paintObject(*child, context);
            }
            return;
        }
    }
    // A check audits what each control draws, so nothing comes from a kept picture then.
    if (o.m_layer && o.m_layer->enabled() && !insideOwnLayer && !context.audits()) {
        o.m_layer->draw(context, [this, &o](RenderContext& layer) { paintObject(o, layer, true); });
        return;
    }
    std::optional<Box> clip;
    for (auto& c : o.m_components) {
        if (!c->enabled())
            continue;
        c->render(context);
        if (!clip)
            clip = c->clipsChildrenTo();
    }
    if (!clip) {
        for (auto& child : o.m_children)
            paintObject(*child, context);
        return;
    }
    // Only the children that show inside the clip are drawn, so a long list costs what
    // its visible rows cost.
    auto& painter = context.painter();
    painter.save();
    painter.setClipRect(context.toPixels(*clip), Qt::IntersectClip);
    for (auto& child : o.m_children) {
        if (child->box().overlaps(*clip))
            paintObject(*child, context);
    }
    painter.restore();
}

} // namespace Platform
