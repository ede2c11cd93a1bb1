/*
 * Runs a capture as a routine spread over frames: it shows a tab, waits until it is ready, renders
 * it off screen, and passes the copy to the worker for cutting, scaling and encoding. The counter
 * of pending writes links the two sides: the routine raises it, the worker's hand-back lowers it,
 * and the routine waits for zero before the next render and before the callback. The markers,
 * `drawn` and the folder must be set before a capture starts.
 */
#include "reports/TabSnapshots.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "platform/services/PdfDocument.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

void TabSnapshots::buttonPrintDudodation(int)
{
    // Checked before the cover is touched, because the running capture still needs it and its own
    // callback takes it down.
    if (m_capturing) {
        Platform::Log::line("TabSnapshots: a capture is already running; the press is ignored");
        return;
    }
    if (Oclusion)
        Oclusion->setActive(true);
    TakeScreenShot([this](Paths const& paths) {
        if (Oclusion)
            Oclusion->setActive(false);
        if (popupSaved)
            popupSaved->setActive(true);
        if (onCaptured)
            onCaptured(paths);
    });
}

void TabSnapshots::TakeScreenShot(std::function<void(Paths const&)> callback)
{
    // Set before the routine starts, so that a further press is refused from this point on.
    m_capturing = true;
    startRoutine(capture(std::move(callback)));
}

Platform::Routine TabSnapshots::capture(std::function<void(Paths const&)> callback)
{
    MV_ASSERT(
        !drawn.empty(), "TabSnapshots::TakeScreenShot: set drawn to the background and the tab pages first");
    if (Oclusion)
        Oclusion->setActive(true);
    m_paths = {};
    m_writing = 0;
    failure.clear();
    for (int i = 0; i < 4; ++i) {
        std::string name = std::to_string(i) + "_image";
        // Tab 0 is captured whatever was done; the others need a finished exercise. A skipped tab
        // keeps its empty path, which later has its old file removed.
        if (i > 0 && !checkExerciseFinishd(i))
            continue;
        if (changePanel)
            changePanel(i);
        // The tab is drawn as it looks once it has been shown for a frame.
        co_await Platform::NextFrame {};
        // Counts the extra frames waited, so a tab that never becomes ready holds the capture for
        // 300 of them, about five seconds at 60 frames a second.
        for (int waited = 0; tabReady && !tabReady(); ++waited) {
            if (waited == maxReadyFrames) {
                Platform::Log::line("TabSnapshots: tab " + std::to_string(i) + " is still loading after "
                    + std::to_string(maxReadyFrames) + " frames; it is captured as it is");
                break;
            }
            co_await Platform::NextFrame {};
        }
        // One tab's pictures at a time are held in memory: the one before is written first.
        while (m_writing > 0)
            co_await Platform::NextFrame {};
        // Only the controls that were showing are noted, so that the restore below does not switch
        // on one that was already hidden.
        std::vector<Platform::Object*> hidden;
        for (auto* control : leftOut) {
            if (control && control->activeSelf()) {
                control->setActive(false);
                hidden.push_back(control);
            }
        }
        // Only the tab and what lies under it are drawn, not the cover over them.
        Platform::Picture frame = engine().renderOffscreen(drawn);
        // No frame is awaited between hiding and restoring, so the routine gives the screen no
        // chance to show the tab without its controls.
        for (auto* control : hidden)
            control->setActive(true);
        // Worked out here, while the frame is still held, because the picture is moved to the
        // worker below.
        auto area = sliceArea(frame.height());
        if (!area) {
            Platform::Log::line(
                "TabSnapshots: tab " + std::to_string(i) + " has nothing between the markers");
            continue;
        }
        // Cutting, scaling and encoding take longer than a frame; the worker does them
        // from the rendered copy while the next tab is shown.
        ++m_writing;
        // The worker's reason, read once the write is handed back.
        auto cause = std::make_shared<std::string>();
        // The work captures copies and the moved frame but not `this`, so it shares no member with
        // the main thread. The result is stored by the second function.
        engine().runInBackground(
            weak(),
            [frame = std::move(frame), area = *area, folder = folder, name, cause] {
                Platform::Picture cut = frame.cropped(area.x, area.y, area.width, area.height);
                Platform::Picture scaled
                    = Resize(cut, snapshotWidth, scaledHeight(cut.width(), cut.height()));
                bool written = !SaveTextureAsPNG(scaled, folder, name).empty();
                if (!written)
                    *cause = Platform::AtomicFile::lastFailure();
                return written;
            },
            [this, i, path = folder + name + ".jpg", cause](bool written) {
                // Lowered on failure as well, or the routine would wait for ever. Only the first
                // failure's reason is kept.
                --m_writing;
                if (written)
                    m_paths[i] = path;
                else if (failure.empty())
                    failure = "cannot write the picture " + path + (cause->empty() ? "" : ": " + *cause);
            });
    }
    // The last tab's path is filled in by its hand-back, so reading the paths earlier would take
    // that tab for one not captured and delete its file.
    while (m_writing > 0)
        co_await Platform::NextFrame {};
    Paths paths = m_paths;
    // What was not captured now must not be found later as if it had been.
    for (int i = 0; i < 4; ++i) {
        if (paths[i].empty()) {
            std::error_code ignored;
            std::filesystem::remove(folder + std::to_string(i) + "_image.jpg", ignored);
        }
    }
    // Tab 0 comes back while the cover is still up, since the button's callback is what hides it.
    if (changePanel)
        changePanel(0);
    // Cleared before the callback, which may then start another capture; the local copy of the
    // paths is not affected by its reset.
    m_capturing = false;
    if (callback)
        callback(paths);
    co_await Platform::NextFrame {};
}

bool TabSnapshots::checkExerciseFinishd(int panelType) const
{
    // Each tab stands for two neighbouring exercises, so tab 2 counts as finished when exercise 2
    // or 3 is done. Tab 0 falls to the default, and the capture exempts it from this check.
    switch (panelType) {
    case 1:
        return exerciseDone[0] || exerciseDone[1];
    case 2:
        return exerciseDone[2] || exerciseDone[3];
    case 3:
        return exerciseDone[4] || exerciseDone[5];
    default:
        return false;
    }
}

std::optional<TabSnapshots::Area> TabSnapshots::sliceArea(int frameHeight) const
{
    MV_ASSERT(screenshotLimits[0] && screenshotLimits[1],
        "TabSnapshots::SliceTexture: set both screenshotLimits markers before capturing");
    // The markers' centres, from canvas units to the pixels of the rendered frame.
    float scale = frameHeight / 1080.f;
    // The canvas is 1080 units high. In a frame 2160 pixels high the scale is 2, so a centre at
    // (100, 50) falls on pixel (200, 100); fractions are cut off.
    auto p0 = screenshotLimits[0]->box().center() * scale;
    auto p1 = screenshotLimits[1]->box().center() * scale;
    int x0 = static_cast<int>(p0.x), y0 = static_cast<int>(p0.y);
    int x1 = static_cast<int>(p1.x), y1 = static_cast<int>(p1.y);
    if (x1 <= x0 || y1 <= y0) {
        Platform::Log::line(
            "TabSnapshots: the capture markers enclose no area (marker 1 must lie above and to "
            "the right of marker 0)");
        return {};
    }
    return Area { x0, y0, x1 - x0, y1 - y0 };
}

Platform::Picture TabSnapshots::SliceTexture(Platform::Picture const& sourceTex) const
{
    auto area = sliceArea(sourceTex.height());
    if (!area)
        return {};
    return sourceTex.cropped(area->x, area->y, area->width, area->height);
}

Platform::Picture TabSnapshots::Resize(Platform::Picture const& image, int targetX, int targetY)
{
    return image.scaled(targetX, targetY);
}

int TabSnapshots::scaledHeight(int w, int h)
{
    // The division is done in double to keep the ratio's fraction: 1000 x 500 has ratio 2 and
    // gives 920. The height must not be zero, which sliceArea ensures for the areas it returns.
    return static_cast<int>(snapshotWidth / (static_cast<double>(w) / h));
}

std::string TabSnapshots::SaveTextureAsPNG(
    Platform::Picture const& texture, std::string const& fullPath, std::string const& name)
{
    std::error_code error;
    std::filesystem::create_directories(fullPath, error);
    if (error) {
        Platform::Log::line("TabSnapshots: cannot create the folder " + fullPath + ": " + error.message());
        return {};
    }
    // Plain joining, so the folder has to end in "/". The file is a JPEG in spite of the method's
    // name.
    std::string path = fullPath + name + ".jpg";
    if (!texture.saveJpeg(path, jpegQuality))
        return {};
    // The report need not decode again what was encoded whole here.
    Platform::PdfDocument::rememberWhole(path);
    return path;
}
