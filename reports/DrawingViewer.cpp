/*
 * Steps through sets of four drawing paths and loads the current set into the picture slots.
 * grafromotricidadeHecho fills paths, and SetScreenshots starts the show coroutine, which moves
 * currentIndex and then loads one slot after another, waiting across frames. m_loading stays true
 * from its start to its end.
 */
#include "reports/DrawingViewer.h"

#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void DrawingViewer::grafromotricidadeHecho(std::vector<Ejercicio> const& rows)
{
    paths.clear();
    for (auto const& row : rows) {
        if (row.idEjercicio == 4)
            paths.push_back({ row.pathM, row.path3, row.pathS, row.pathEspira });
    }
    Platform::Object* shown = container;
    if (!shown && !graphs.empty() && graphs[0])
        shown = graphs[0]->object().parent();
    if (shown)
        shown->setActive(!paths.empty());
}

void DrawingViewer::SetScreenshots(int amount)
{
    if (paths.empty())
        return;
    // One show at a time: a second would write to the same slots and index. A stopped one leaves
    // m_loading and the notice on, and the one started next switches them off at its end.
    stopAllRoutines();
    startRoutine(show(amount, setWord));
}

Platform::Routine DrawingViewer::show(int amount, std::string word)
{
    m_loading = true;
    if (loadingScreenshot)
        loadingScreenshot->setActive(true);
    co_await Platform::WaitSeconds { 0.2 };

    currentIndex += amount;
    // With 3 sets, 2 + 1 = 3 wraps to 0, while 0 - 1 = -1 stays at 0. The cast keeps a negative
    // index from being compared as a huge unsigned number.
    if (currentIndex >= static_cast<int>(paths.size()) || currentIndex <= 0)
        currentIndex = 0;
    if (currentPath)
        currentPath->setText(word + ": " + std::to_string(currentIndex + 1));

    // A copy, since paths may be refilled while the coroutine is suspended below.
    Set const set = paths[currentIndex];
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        if (auto* slot = graphs[i]) {
            // A drawing is a whole frame's picture, which takes longer than a frame to
            // decode: the worker reads it while the "Loading…" notice stands.
            std::string const url = i < set.size() ? set[i] : std::string();
            slot->setPictureInBackground(url.empty() ? textureDefault : url);
            while (slot->loadingInBackground())
                co_await Platform::NextFrame {};
            // An empty path has already been given the default picture, so only a named drawing
            // that failed is logged and replaced.
            if (!slot->hasPicture() && !url.empty()) {
                Platform::Log::line(
                    "DrawingViewer: the drawing " + url + " cannot be shown; showing the placeholder");
                slot->setPictureInBackground(textureDefault);
                while (slot->loadingInBackground())
                    co_await Platform::NextFrame {};
            }
        }
        co_await Platform::WaitSeconds { 0.2 };
    }

    if (loadingScreenshot)
        loadingScreenshot->setActive(false);
    m_loading = false;
}

bool DrawingViewer::GetCacheSprite(Platform::Image& slot, std::string const& url) const
{
    // An empty path skips both the attempt and the log line and goes straight to the default
    // picture.
    if (!url.empty() && slot.setPicture(url))
        return true;
    if (!url.empty())
        Platform::Log::line(
            "DrawingViewer: the drawing " + url + " cannot be shown; showing the placeholder");
    slot.setPicture(textureDefault);
    return false;
}
