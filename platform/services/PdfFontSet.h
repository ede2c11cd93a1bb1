#pragma once

#include "platform/services/PdfFontFiles.h"

#include <hpdf.h>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

// The TrueType fonts of one PDF document, embedded as subsets of the glyphs used. A
// character is written through the first single-byte encoding that has it (Windows-1252,
// then the other Windows and ISO code pages), which costs next to nothing; only a
// character that none of them has (Armenian, Chinese, Vietnamese with its stacked
// accents) makes the font a Unicode one, whose set-up takes libharu several milliseconds.
// A character the house font lacks is taken from the fallback font when that has it; one
// that neither has keeps its place in the text, so it is still found by a search, and
// prints as the house font's missing-glyph box. Right-to-left and joined scripts are left
// to that box too: the writer neither orders nor joins letters, and a name printed in the
// wrong order would mislead more than a box.
class PdfFontSet {
public:
    // A stretch of text in one font, in the bytes that font's encoding gives it.
    struct Run {
        HPDF_Font font { nullptr };
        std::string bytes;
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
    // 0 regular, 1 bold, 2 fallback regular, 3 fallback bold.
    struct Face {
        std::string name; // as libharu registered it; empty when it could not be loaded
        HPDF_FontDef definition { nullptr };
        bool tried { false };
    };
    Face const& face(int which);
    bool has(Face const& face, char32_t c) const;
    // The byte for `c` in encoding `index`, or 0 when that encoding lacks it.
    unsigned char byteIn(int index, char32_t c);
    // The font of a face in an encoding; `unicode` for the Unicode (CID) font.
    static constexpr int unicode = -1;
    HPDF_Font font(int whichFace, int encoding);

    // Where a character is set and how far it advances, in thousandths of the size;
    // looked up once per character, as text is measured many times over as it wraps.
    struct Glyph {
        int face { 0 };
        int encoding { unicode };
        unsigned char byte { 0 };
        int advance { 0 };
    };
    Glyph const& glyph(char32_t c, bool bold);
    // The character as it can be written: controls become spaces, and characters beyond
    // the writer's two-byte codes the replacement character.
    static char32_t writable(char32_t c);

    HPDF_Doc m_doc;
    PdfFontFiles m_files;
    Face m_faces[4];
    std::vector<std::unordered_map<char32_t, unsigned char>> m_encodings;
    std::map<std::pair<int, int>, HPDF_Font> m_fonts;
    std::unordered_map<char32_t, Glyph> m_glyphs[2];
    std::string m_error;
    std::u32string m_missing;
};

} // namespace Platform
