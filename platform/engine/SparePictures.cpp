/*
 * Hands large images from one user to the next by moving them in and out of a list, matched on
 * exact size and format, with older entries dropped after a frame is drawn.
 */
#include "platform/engine/SparePictures.h"

#include <algorithm>

namespace Platform {

SparePictures::Taken SparePictures::take(QSize size, QImage::Format format)
{
    // A transparent one first: its taker need not clear it.
    auto best = m_kept.end();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->image.size() != size || it->image.format() != format)
            continue;
        if (best == m_kept.end() || (it->transparent && !best->transparent))
            best = it;
    }
    if (best == m_kept.end())
        return {};
    // Both values are taken out before the erase, which ends the entry that best points to.
    Taken taken { std::move(best->image), best->transparent };
    m_kept.erase(best);
    return taken;
}

bool SparePictures::holds(QSize size, QImage::Format format) const
{
    return std::any_of(m_kept.begin(), m_kept.end(),
        [&](Kept const& k) { return k.image.size() == size && k.image.format() == format; });
}

void SparePictures::keep(QImage image, bool transparent, long long frame)
{
    if (image.isNull() || image.sizeInBytes() < keptBytes || !image.isDetached())
        return;
    m_kept.push_back({ std::move(image), transparent, frame });
}

void SparePictures::frameDrawn(long long frame)
{
    // A picture kept at frame 6 survives frameDrawn(6) and goes at frameDrawn(7).
    std::erase_if(m_kept, [frame](Kept const& k) { return k.frame < frame; });
}

} // namespace Platform
