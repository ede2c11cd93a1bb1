#pragma once

#include "platform/engine/Component.h"
#include "platform/services/Picture.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Object;
}

// Captures the tabs of the session results screen for the PDF report: each tab with
// results is shown, drawn off screen at the frame's size in the next frame, cut to
// the area between the two markers, scaled to 1840 pixels wide and written as JPEG into
// the snapshot folder as i_image.jpg on the worker thread. A cover hides the switching
// tabs until the last file is written.
class TabSnapshots : public Platform::Component {
public:
    using Paths = std::array<std::string, 4>;

    static constexpr int snapshotWidth = 1840;
    static constexpr int jpegQuality = 75;

    // The button handler: captures, then hides the cover, shows the notice and hands the
    // paths to `onCaptured` (the report). Ignored while a capture is running.
    void buttonPrintDudodation(int index);
    // Captures every tab that has results and hands the four paths (empty for a tab left
    // out or one that could not be written) to `callback`. Files of tabs left out are
    // removed first, so no earlier patient's snapshot stays behind to be mistaken for
    // this one's.
    void TakeScreenShot(std::function<void(Paths const&)> callback);
    bool checkExerciseFinishd(int panelType) const;

    // The area between the markers, on the screen as rendered.
    Platform::Picture SliceTexture(Platform::Picture const& sourceTex) const;
    static Platform::Picture Resize(Platform::Picture const& image, int targetX, int targetY);
    // The height a cropped area of w x h takes at the snapshot width.
    static int scaledHeight(int w, int h);
    // Writes folder + name + ".jpg" and returns that path, or "" when it cannot be written.
    static std::string SaveTextureAsPNG(
        Platform::Picture const& texture, std::string const& fullPath, std::string const& name);

    bool capturing() const { return m_capturing; }

    Platform::Object* Oclusion { nullptr };
    Platform::Object* popupSaved { nullptr };
    // Controls of the tabs that mean nothing on paper (the drawing viewer's steps, for
    // one); they are hidden while a tab is rendered.
    std::vector<Platform::Object*> leftOut;
    // What a capture draws, in drawing order: the screen's background and the tab pages
    // (the one shown is drawn). The cover, the notices and the rest of the screen are not.
    std::vector<Platform::Object*> drawn;
    std::array<Platform::Object*, 2> screenshotLimits {};
    std::array<bool, 6> exerciseDone {};
    std::string folder; // the snapshot folder, ending in "/"
    std::function<void(int)> changePanel;
    // Whether the tab shown is drawn whole; the drawing viewer, for one, fills its slots
    // over a second, and a report must not show it half loaded. Always ready when unset.
    std::function<bool()> tabReady;
    // How long a tab that never becomes ready is waited for before it is captured as it is.
    static constexpr int maxReadyFrames = 300;
    std::function<void(Paths const&)> onCaptured;
    // Why the last capture left a tab's picture out ("cannot write the picture …: the
    // disk is full"); empty when every tab was written.
    std::string failure;

private:
    struct Area {
        int x, y, width, height;
    };
    Platform::Routine capture(std::function<void(Paths const&)> callback);
    // The pixels between the markers in a frame rendered `frameHeight` pixels high.
    std::optional<Area> sliceArea(int frameHeight) const;

    bool m_capturing { false };
    Paths m_paths;
    // Tabs rendered whose files the worker is still writing.
    int m_writing { 0 };
};
