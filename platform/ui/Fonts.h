#pragma once

namespace Platform {

// The house typeface and what stands in for it: Open Sans has Latin, Greek and Cyrillic
// letters only, so a name typed in another script, or with an emoji, takes its glyphs
// from Debian's Noto fonts instead of showing empty boxes.
class Fonts {
public:
    // Once per run, before anything is drawn.
    static void install();
    // Finds, reads and draws the house typeface once, plain and bold, at the sizes the
    // screens use, so that the first screen's frame does not pay for it.
    static void warmUp();
};

} // namespace Platform
