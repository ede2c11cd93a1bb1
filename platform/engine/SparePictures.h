#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace Platform {

// Large pictures of a scene that left, kept for the next layer that needs one of the
// same size and format, so that a scene that follows itself (the drawing test's next
// figure) paints into memory already in use instead of having new pages mapped and
// zeroed in its first frame, and the old pages unmapped in the load before it. A picture
// not taken again by the end of the next frame drawn is let go then, so that nothing is
// held longer than a frame past its use.
class SparePictures {
public:
    // Pictures of fewer bytes are not worth keeping: the allocator keeps their memory anyway.
    static constexpr long long keptBytes = 1024 * 1024;

    struct Taken {
        QImage image;
        // Every pixel is transparent; otherwise the pixels are what the last user left.
        bool transparent { false };
    };
    // A kept picture of the size and format, or a null image when none is kept.
    Taken take(QSize size, QImage::Format format);
    // Keeps a picture for the next taker: only a large one whose pixels no copy shares,
    // since writing into a shared one would copy it first. `frame` is the number of the
    // last frame drawn.
    void keep(QImage image, bool transparent, long long frame);
    // Whether a picture of the size and format is kept for the next taker.
    bool holds(QSize size, QImage::Format format) const;
    // A picture in fresh memory costs its pages' faults as it is painted, so a frame makes
    // one at most: the layers that would make another draw directly and make theirs in
    // a later frame. `frame` is the number of the frame being drawn.
    bool mayMakeFresh(long long frame) const { return m_freshFrame != frame; }
    void madeFresh(long long frame) { m_freshFrame = frame; }
    // Lets go of the pictures kept before the frame just drawn.
    void frameDrawn(long long frame);
    void clear() { m_kept.clear(); }
    int count() const { return static_cast<int>(m_kept.size()); }

private:
    struct Kept {
        QImage image;
        bool transparent;
        long long frame;
    };
    std::vector<Kept> m_kept;
    long long m_freshFrame { -1 };
};

} // namespace Platform
