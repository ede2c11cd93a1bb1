#pragma once

#include "core/Ejercicio.h"
#include "platform/engine/Component.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Image;
class Label;
class Object;
} // namespace Platform

// The drawing viewer of the session results screen: the four drawings that each saved
// graphomotor repetition left on disk, one set at a time, stepped forward (wrapping from
// the last set to the first) and back (staying on the first).
class DrawingViewer : public Platform::Component {
public:
    using Set = std::array<std::string, 4>;

    // Collects the sets of the session's graphomotor rows (all rows, in stored order) and
    // shows the slots' container only when there is one.
    void grafromotricidadeHecho(std::vector<Ejercicio> const& rows);
    // Moves by `amount` sets (0 shows the current one again) and reloads the pictures.
    void SetScreenshots(int amount);
    // Shows in `slot` the drawing at `url`, or the default picture when the path is empty,
    // names nothing, or names something that is not a picture. True when the drawing shows.
    bool GetCacheSprite(Platform::Image& slot, std::string const& url) const;

    bool loading() const { return m_loading; }

    std::vector<Set> paths;
    std::vector<Platform::Image*> graphs;
    // Shown only when there are drawings; the parent of graphs[0] when not set.
    Platform::Object* container { nullptr };
    int currentIndex { 0 };
    Platform::Label* currentPath { nullptr };
    Platform::Object* loadingScreenshot { nullptr };
    std::string textureDefault;
    // What the set label writes before the set number.
    std::string setWord;

private:
    Platform::Routine show(int amount, std::string word);

    bool m_loading { false };
};
