/*
 * Turns text into runs of font and bytes for libharu, and measures it. Both jobs pass each
 * character through writable() and then glyph(), which picks a face and an encoding and caches the
 * answer; runs() then asks font() for the libharu font of that pair. Faces, encoding tables, fonts
 * and glyphs are filled on first use and kept, so the document handle must stay valid while the
 * set is in use. The first error recorded in m_error stays, and from then on runs() returns
 * nothing.
 */
#include "platform/services/PdfFontSet.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

namespace Platform {

namespace {

// Tried in this order: Western European first, as nearly every name fits it.
char const* const encodingNames[] = {
    "WinAnsiEncoding",
    "CP1250",
    "CP1251",
    "CP1253",
    "CP1254",
    "CP1257",
    "ISO8859-16",
    "ISO8859-3",
    "ISO8859-4",
    "ISO8859-10",
    "ISO8859-13",
    "ISO8859-14",
};
constexpr int encodingCount = static_cast<int>(std::size(encodingNames));

// Hebrew, Arabic, Syriac, Thaana, N'Ko and the Arabic presentation forms.
bool needsOrderingOrJoining(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Three bytes are enough because writable() has already limited characters to U+FFFF. Armenian
// U+0531 becomes D4 B1: 0x531 >> 6 is 0x14, and the low six bits are 0x31.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// libharu 2.3 writes a ToUnicode map with an operator that belongs to encodings, which
// readers warn about and may ignore. The codes of its Unicode encoding are the
// characters' own code points, so the right map is the identity, written in ranges that
// keep their first byte as the format requires.
void writeIdentityToUnicode(HPDF_Font font)
{
    auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream)
        return;
    // Drops what the stream already holds, so that the new map replaces it instead of following
    // it.
    HPDF_MemStream_FreeData(map->stream);
    HPDF_Stream_WriteStr(map->stream,
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    char line[40];
    // The 256 first bytes go out in blocks of 100, 100 and 56, because a CMap section may hold at
    // most 100 ranges.
    for (int first = 0; first < 256; first += 100) {
        int count = std::min(100, 256 - first);
        std::snprintf(line, sizeof line, "%d beginbfrange\n", count);
        HPDF_Stream_WriteStr(map->stream, line);
        for (int high = first; high < first + count; ++high) {
            // For high = 4 this writes <0400> <04FF> <0400>, which maps each of the 256 codes to
            // itself.
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
            HPDF_Stream_WriteStr(map->stream, line);
        }
        HPDF_Stream_WriteStr(map->stream, "endbfrange\n");
    }
    HPDF_Stream_WriteStr(map->stream, "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
}

} // namespace

PdfFontSet::PdfFontSet(HPDF_Doc doc, PdfFontFiles files)
    : m_doc(doc)
    , m_files(std::move(files))
    , m_encodings(encodingCount)
{
}

PdfFontSet::Face const& PdfFontSet::face(int which)
{
    Face& loaded = m_faces[which];
    if (loaded.tried)
        return loaded;
    // Set before anything can fail, so that a font that cannot be loaded is looked for only once.
    loaded.tried = true;
    std::string const& path = which == 0 ? m_files.regular
        : which == 1                     ? m_files.bold
        : which == 2                     ? m_files.fallbackRegular
                                         : m_files.fallbackBold;
    bool house = which < 2;
    if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) {
        // Without the house font nothing can be written; without the fallback, only the
        // characters it would have covered print as boxes.
        if (house && m_error.empty())
            m_error = "the font " + path + " is missing (Debian's fonts-open-sans installs it)";
        return loaded;
    }
    char const* name = HPDF_LoadTTFontFromFile(m_doc, path.c_str(), HPDF_TRUE);
    HPDF_FontDef definition = name ? HPDF_Doc_FindFontDef(m_doc, name) : nullptr;
    if (!definition) {
        // A failed call leaves libharu's document in an error state that makes later calls fail as
        // well. Clearing it lets the document go on without a fallback font.
        HPDF_ResetError(m_doc);
        if (house && m_error.empty())
            m_error = "the font " + path + " cannot be read as a TrueType font";
        return loaded;
    }
    loaded.name = name;
    loaded.definition = definition;
    return loaded;
}

bool PdfFontSet::has(Face const& loaded, char32_t c) const
{
    // Glyph 0 is TrueType's missing-glyph box, so it counts as not having the character. The cast
    // loses nothing, as the characters that reach this point have been through writable().
    return loaded.definition
        && HPDF_TTFontDef_GetGlyphid(loaded.definition, static_cast<HPDF_UINT16>(c)) != 0;
}

// Builds the table for an encoding on first use by turning its code-to-Unicode mapping round. When
// two codes give the same character, emplace() keeps the lower one. The codes start at 0x20, which
// leaves 0 free to mean "not in this encoding".
unsigned char PdfFontSet::byteIn(int index, char32_t c)
{
    auto& bytes = m_encodings[index];
    if (bytes.empty()) {
        HPDF_Encoder encoder = HPDF_GetEncoder(m_doc, encodingNames[index]);
        if (!encoder) {
            HPDF_ResetError(m_doc);
            // The dummy entry makes the table non-empty, so the encoder is not asked for again. No
            // lookup finds it, because writable() gives nothing below 0x20.
            bytes.emplace(0, 0); // looked at, and of no use
        } else {
            for (int code = 0x20; code <= 0xFF; ++code) {
                HPDF_UNICODE u = HPDF_Encoder_GetUnicode(encoder, static_cast<HPDF_UINT16>(code));
                if (u >= 0x20)
                    bytes.emplace(u, static_cast<unsigned char>(code));
            }
        }
    }
    auto found = bytes.find(c);
    return found == bytes.end() ? 0 : found->second;
}

HPDF_Font PdfFontSet::font(int whichFace, int encoding)
{
    auto key = std::pair { whichFace, encoding };
    if (auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second;
    auto const& loaded = face(whichFace);
    HPDF_Font made = nullptr;
    if (!loaded.name.empty()) {
        // The "UTF-8" encoder expects UTF-8 bytes, which is why runs() collects those for the
        // Unicode encoding and single bytes for the others.
        made = HPDF_GetFont(
            m_doc, loaded.name.c_str(), encoding == unicode ? "UTF-8" : encodingNames[encoding]);
        if (!made)
            HPDF_ResetError(m_doc);
        else if (encoding == unicode)
            writeIdentityToUnicode(made);
    }
    if (!made && m_error.empty())
        m_error = "the font " + loaded.name + " cannot be set up";
    // A null is stored too, so a font that could not be made is not tried again.
    m_fonts.emplace(key, made);
    return made;
}

HPDF_Font PdfFontSet::primary(bool bold)
{
    // Encoding 0 is the first in the list, WinAnsiEncoding.
    return font(bold ? 1 : 0, 0);
}

char32_t PdfFontSet::writable(char32_t c)
{
    if (c > 0xFFFF)
        return 0xFFFD;
    if (c < 0x20)
        return ' ';
    return c;
}

PdfFontSet::Glyph const& PdfFontSet::glyph(char32_t c, bool bold)
{
    auto& known = m_glyphs[bold ? 1 : 0];
    if (auto found = known.find(c); found != known.end())
        return found->second;
    int const house = bold ? 1 : 0;
    int which = -1;
    // The house font comes first, and the fallback is asked only for scripts that need no ordering
    // or joining. A space goes to the house font without a check, so it never counts as missing.
    if (c == ' ' || has(face(house), c))
        which = house;
    else if (!needsOrderingOrJoining(c) && has(face(house + 2), c))
        which = house + 2;
    Glyph g;
    if (which < 0) {
        // Kept as a character of the Unicode font, which has no glyph for it.
        m_missing += c;
        g.face = house;
    } else {
        g.face = which;
        // The first encoding that has the character wins: "é" is found in WinAnsiEncoding, "ő"
        // only in CP1250 after it. If none has it, the glyph keeps its default, the Unicode
        // encoding.
        for (int index = 0; index < encodingCount; ++index) {
            if (unsigned char byte = byteIn(index, c)) {
                g.encoding = index;
                g.byte = byte;
                break;
            }
        }
    }
    // Reads the face directly instead of through face(). For a space nothing above has loaded it,
    // so this relies on runs() and width() loading the house font before they call here.
    if (HPDF_FontDef definition = m_faces[g.face].definition)
        g.advance = HPDF_TTFontDef_GetCharWidth(definition, static_cast<HPDF_UINT16>(c));
    return known.emplace(c, g).first->second;
}

std::vector<PdfFontSet::Run> PdfFontSet::runs(std::u32string const& text, bool bold)
{
    if (!face(bold ? 1 : 0).definition)
        return {};
    std::vector<Run> out;
    // No glyph has face -1, so the first character always starts a run; the flush before it finds
    // nothing to write.
    std::pair<int, int> current { -1, 0 };
    std::string stretch;
    auto flush = [&] {
        if (stretch.empty())
            return;
        HPDF_Font f = font(current.first, current.second);
        if (f)
            out.push_back({ f, stretch });
        stretch.clear();
    };
    for (char32_t c : text) {
        c = writable(c);
        auto const& g = glyph(c, bold);
        // A run ends wherever the face or the encoding changes. With all its letters in the house
        // font, "Zoë Őri" gives three runs: "Zoë " in WinAnsiEncoding, "Ő" in CP1250 and "ri" in
        // WinAnsiEncoding again.
        if (std::pair { g.face, g.encoding } != current) {
            flush();
            current = { g.face, g.encoding };
        }
        if (g.encoding == unicode)
            appendUtf8(stretch, c);
        else
            stretch += static_cast<char>(g.byte);
    }
    flush();
    // One font that cannot be set up discards the whole text, so the caller never gets a line with
    // a piece left out.
    if (!m_error.empty())
        return {};
    return out;
}

float PdfFontSet::width(std::u32string const& text, bool bold, float size)
{
    if (!face(bold ? 1 : 0).definition)
        return 0;
    // Advances are added up as whole thousandths and scaled once at the end: a total of 2500 at
    // size 12 is 30.
    long total = 0;
    for (char32_t c : text)
        total += glyph(writable(c), bold).advance;
    return static_cast<float>(total) * size / 1000.f;
}

} // namespace Platform
