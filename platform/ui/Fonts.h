#pragma once

namespace Platform {

// The house typeface and what stands in for it: Open Sans has Latin, Greek and Cyrillic
// letters only, so a name typed in another script, or with an emoji, takes its glyphs
// from Debian's Noto fonts instead of showing empty boxes.
class Fonts {
public:
    // Once per run, before anything is drawn.
    static void install();
};

} // namespace Platform
