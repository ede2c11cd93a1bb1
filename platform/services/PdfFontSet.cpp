#include "platform/services/PdfFontSet.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

namespace Platform {

namespace {

// Hebrew, Arabic, Syriac, Thaana, N'Ko and the Arabic presentation forms.
bool needsOrderingOrJoining(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::string toUtf8(std::u32string const& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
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
    HPDF_MemStream_FreeData(map->stream);
    HPDF_Stream_WriteStr(map->stream,
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    char line[40];
    for (int first = 0; first < 256; first += 100) {
        int count = std::min(100, 256 - first);
        std::snprintf(line, sizeof line, "%d beginbfrange\n", count);
        HPDF_Stream_WriteStr(map->stream, line);
        for (int high = first; high < first + count; ++high) {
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
{
}

PdfFontSet::Loaded const& PdfFontSet::font(int which)
{
    Loaded& loaded = m_fonts[which];
    if (loaded.tried)
        return loaded;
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
    HPDF_Font pdfFont = name ? HPDF_GetFont(m_doc, name, "UTF-8") : nullptr;
    if (!pdfFont) {
        HPDF_ResetError(m_doc);
        if (house && m_error.empty())
            m_error = "the font " + path + " cannot be read as a TrueType font";
        return loaded;
    }
    writeIdentityToUnicode(pdfFont);
    loaded.font = pdfFont;
    loaded.definition = HPDF_Doc_FindFontDef(m_doc, name);
    return loaded;
}

bool PdfFontSet::has(Loaded const& loaded, char32_t c) const
{
    return loaded.font && loaded.definition
        && HPDF_TTFontDef_GetGlyphid(loaded.definition, static_cast<HPDF_UINT16>(c)) != 0;
}

HPDF_Font PdfFontSet::primary(bool bold)
{
    return font(bold ? 1 : 0).font;
}

std::vector<PdfFontSet::Run> PdfFontSet::runs(std::u32string const& text, bool bold)
{
    auto const& house = font(bold ? 1 : 0);
    if (!house.font)
        return {};
    std::vector<Run> out;
    HPDF_Font current = nullptr;
    std::u32string stretch;
    auto flush = [&] {
        if (!stretch.empty())
            out.push_back({ current, toUtf8(stretch) });
        stretch.clear();
    };
    for (char32_t c : text) {
        // The writer's Unicode codes are two bytes: a character beyond them, or a control
        // character, cannot be written as it is.
        if (c > 0xFFFF)
            c = 0xFFFD;
        else if (c < 0x20)
            c = ' ';
        HPDF_Font chosen = house.font;
        if (c != ' ' && !has(house, c)) {
            auto const& fallback = font(bold ? 3 : 2);
            if (!needsOrderingOrJoining(c) && has(fallback, c))
                chosen = fallback.font;
            else if (m_missing.find(c) == std::u32string::npos)
                m_missing += c;
        }
        if (chosen != current) {
            flush();
            current = chosen;
        }
        stretch += c;
    }
    flush();
    return out;
}

float PdfFontSet::width(std::u32string const& text, bool bold, float size)
{
    float total = 0;
    for (auto const& run : runs(text, bold)) {
        auto measured = HPDF_Font_TextWidth(run.font, reinterpret_cast<HPDF_BYTE const*>(run.utf8.data()),
            static_cast<HPDF_UINT>(run.utf8.size()));
        total += static_cast<float>(measured.width) * size / 1000.f;
    }
    return total;
}

} // namespace Platform
