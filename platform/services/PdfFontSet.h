#pragma once

#include "platform/services/PdfFontFiles.h"

#include <hpdf.h>
#include <string>
#include <vector>

namespace Platform {

// The TrueType fonts of one PDF document, embedded as subsets of the glyphs used, with
// text in Unicode. A character the house font lacks is taken from the fallback font when
// that has it; one that neither has keeps its place in the text, so it is still found by
// a search, and prints as the house font's missing-glyph box. Right-to-left and joined
// scripts are left to that box too: the writer neither orders nor joins letters, and a
// name printed in the wrong order would mislead more than a box.
class PdfFontSet {
public:
    // A stretch of text in one font, in UTF-8.
    struct Run {
        HPDF_Font font { nullptr };
        std::string utf8;
    };

    // `doc` must use the UTF encodings (HPDF_UseUTFEncodings).
    PdfFontSet(HPDF_Doc doc, PdfFontFiles files);

    // The text in runs of one font each; empty with error() set when a font cannot be loaded.
    std::vector<Run> runs(std::u32string const& text, bool bold);
    // The house font of that weight, or nullptr with error() set.
    HPDF_Font primary(bool bold);
    float width(std::u32string const& text, bool bold, float size);

    std::string const& error() const { return m_error; }
    // Characters met that no font has, once each, for the log.
    std::u32string const& missing() const { return m_missing; }

private:
    struct Loaded {
        HPDF_Font font { nullptr };
        HPDF_FontDef definition { nullptr };
        bool tried { false };
    };
    // 0 regular, 1 bold, 2 fallback regular, 3 fallback bold.
    Loaded const& font(int which);
    bool has(Loaded const& font, char32_t c) const;

    HPDF_Doc m_doc;
    PdfFontFiles m_files;
    Loaded m_fonts[4];
    std::string m_error;
    std::u32string m_missing;
};

} // namespace Platform
