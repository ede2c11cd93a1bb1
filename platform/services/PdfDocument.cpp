#include "platform/services/PdfDocument.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/JpegCheck.h"
#include "platform/services/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>
#include <hpdf.h>
#include <map>
#include <vector>

namespace Platform {

namespace {

// Windows-1252 puts these characters in 0x80 to 0x9F; the rest of the range 0x80 to
// 0xFF is Latin-1, which matches Unicode.
struct WinAnsiExtra {
    char32_t code;
    unsigned char byte;
};
constexpr WinAnsiExtra winAnsiExtras[] = {
    { 0x20AC, 0x80 },
    { 0x201A, 0x82 },
    { 0x0192, 0x83 },
    { 0x201E, 0x84 },
    { 0x2026, 0x85 },
    { 0x2020, 0x86 },
    { 0x2021, 0x87 },
    { 0x02C6, 0x88 },
    { 0x2030, 0x89 },
    { 0x0160, 0x8A },
    { 0x2039, 0x8B },
    { 0x0152, 0x8C },
    { 0x017D, 0x8E },
    { 0x2018, 0x91 },
    { 0x2019, 0x92 },
    { 0x201C, 0x93 },
    { 0x201D, 0x94 },
    { 0x2022, 0x95 },
    { 0x2013, 0x96 },
    { 0x2014, 0x97 },
    { 0x02DC, 0x98 },
    { 0x2122, 0x99 },
    { 0x0161, 0x9A },
    { 0x203A, 0x9B },
    { 0x0153, 0x9C },
    { 0x017E, 0x9E },
    { 0x0178, 0x9F },
};

void recordError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    char text[64];
    std::snprintf(text, sizeof text, "libharu error 0x%04X (detail %u)", static_cast<unsigned>(error),
        static_cast<unsigned>(detail));
    *static_cast<std::string*>(data) = text;
}

enum class PictureKind {
    Unknown,
    Jpeg,
    Png,
};

PictureKind kindOf(QByteArray const& bytes)
{
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return PictureKind::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    return PictureKind::Unknown;
}

} // namespace

struct PdfDocument::Impl {
    HPDF_Doc doc { nullptr };
    HPDF_Page page { nullptr };
    std::string libraryError;
    // A picture placed on several pages, such as the background, is stored once.
    std::map<std::string, HPDF_Image> pictures;
};

PdfDocument::PdfDocument(std::string const& title, std::string const& author, bool openOutline)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->doc = HPDF_New(recordError, &m_impl->libraryError);
    if (!m_impl->doc) {
        fail("cannot create a document");
        return;
    }
    HPDF_SetCompressionMode(m_impl->doc, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_TITLE, toWinAnsi(title).c_str());
    HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_AUTHOR, toWinAnsi(author).c_str());
    HPDF_SetPageMode(m_impl->doc, openOutline ? HPDF_PAGE_MODE_USE_OUTLINE : HPDF_PAGE_MODE_USE_NONE);
}

PdfDocument::~PdfDocument()
{
    if (m_impl->doc)
        HPDF_Free(m_impl->doc);
}

bool PdfDocument::fail(std::string reason)
{
    if (!m_impl->libraryError.empty()) {
        reason += " (" + m_impl->libraryError + ")";
        m_impl->libraryError.clear();
        if (m_impl->doc)
            HPDF_ResetError(m_impl->doc);
    }
    Log::line("PdfDocument: " + reason);
    if (m_error.empty())
        m_error = reason;
    return false;
}

bool PdfDocument::addPage(float width, float height)
{
    if (!m_impl->doc)
        return fail("no document to add a page to");
    HPDF_Page page = HPDF_AddPage(m_impl->doc);
    if (!page)
        return fail("cannot add a page");
    HPDF_Page_SetWidth(page, width);
    HPDF_Page_SetHeight(page, height);
    m_impl->page = page;
    ++m_pageCount;
    return true;
}

bool PdfDocument::addPicture(std::string const& path, float x, float y)
{
    if (!m_impl->page)
        return fail("a picture needs a page: add one first (" + path + ")");
    if (path.empty())
        return fail("a picture is missing: no file was given for it");
    if (auto known = m_impl->pictures.find(path); known != m_impl->pictures.end())
        return place(known->second, path, x, y);
    auto name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile())
        return fail("the picture " + path + " is not a file");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read the picture " + path + ": " + file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    // libharu copies JPEG data as it stands and reads only its headers, so a cut or
    // damaged file would end up as a broken picture in the report: check it first.
    auto kind = kindOf(bytes);
    if (kind == PictureKind::Unknown)
        return fail("the picture " + path + " is neither a JPEG nor a PNG file");
    if (kind == PictureKind::Jpeg) {
        auto checked
            = JpegCheck::check(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!checked.whole)
            return fail("the picture " + path + " is damaged (" + checked.problem + ")");
    } else if (QImage decoded; !decoded.loadFromData(bytes)) {
        return fail("the picture " + path + " is damaged and cannot be decoded");
    }
    auto const* data = reinterpret_cast<HPDF_BYTE const*>(bytes.constData());
    auto size = static_cast<HPDF_UINT>(bytes.size());
    HPDF_Image image = nullptr;
    switch (kind) {
    case PictureKind::Jpeg:
        image = HPDF_LoadJpegImageFromMem(m_impl->doc, data, size);
        break;
    case PictureKind::Png:
        image = HPDF_LoadPngImageFromMem(m_impl->doc, data, size);
        break;
    case PictureKind::Unknown:
        return fail("the picture " + path + " is neither a JPEG nor a PNG file");
    }
    if (!image)
        return fail("cannot decode the picture " + path);
    m_impl->pictures.emplace(path, image);
    return place(image, path, x, y);
}

bool PdfDocument::place(void* picture, std::string const& path, float x, float y)
{
    auto image = static_cast<HPDF_Image>(picture);
    auto w = static_cast<float>(HPDF_Image_GetWidth(image));
    auto h = static_cast<float>(HPDF_Image_GetHeight(image));
    if (HPDF_Page_DrawImage(m_impl->page, image, x, y, w, h) != HPDF_OK)
        return fail("cannot place the picture " + path);
    return true;
}

float PdfDocument::addCaptionCell(CaptionCell const& cell, float left, float top)
{
    if (!m_impl->page) {
        fail("a caption cell needs a page: add one first");
        return -1;
    }
    HPDF_Font font = HPDF_GetFont(m_impl->doc, cell.font.c_str(), "WinAnsiEncoding");
    if (!font) {
        fail("no standard font named " + cell.font);
        return -1;
    }
    bool lossless = true;
    std::string text = toWinAnsi(cell.text, &lossless);
    if (!lossless)
        Log::line(
            "PdfDocument: \"" + cell.text + "\" has characters the standard fonts lack; they show as ?");

    auto widthOf = [&](std::string const& s) {
        auto measured = HPDF_Font_TextWidth(
            font, reinterpret_cast<HPDF_BYTE const*>(s.data()), static_cast<HPDF_UINT>(s.size()));
        return measured.width * cell.fontSize / 1000.f;
    };
    // Words are laid out greedily on lines as wide as the cell less its padding; a word
    // wider than a whole line is cut between characters.
    float available = std::max(1.f, cell.width - 2 * cell.padding);
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (widthOf(candidate) <= available || line.empty()) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = word;
        }
        while (widthOf(line) > available && line.size() > 1) {
            std::size_t cut = line.size() - 1;
            while (cut > 1 && widthOf(line.substr(0, cut)) > available)
                --cut;
            lines.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
    }
    lines.push_back(line);

    float ascent = HPDF_Font_GetAscent(font) * cell.fontSize / 1000.f;
    float descent = -HPDF_Font_GetDescent(font) * cell.fontSize / 1000.f;
    float leading = cell.fontSize * 1.2f;
    float height = 2 * cell.padding + ascent + descent + leading * static_cast<float>(lines.size() - 1);

    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    HPDF_Page_SetRGBFill(page, cell.background.r, cell.background.g, cell.background.b);
    HPDF_Page_Rectangle(page, left, top - height, cell.width, height);
    if (cell.borderWidth > 0) {
        HPDF_Page_SetLineWidth(page, cell.borderWidth);
        HPDF_Page_SetRGBStroke(page, cell.borderColor.r, cell.borderColor.g, cell.borderColor.b);
        HPDF_Page_FillStroke(page);
    } else {
        HPDF_Page_Fill(page);
    }
    HPDF_Page_SetRGBFill(page, cell.textColor.r, cell.textColor.g, cell.textColor.b);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, cell.fontSize);
    float baseline = top - cell.padding - ascent;
    for (auto const& l : lines) {
        float x = left + cell.padding;
        if (cell.align == CaptionCell::Align::Center)
            x = left + (cell.width - widthOf(l)) / 2;
        else if (cell.align == CaptionCell::Align::Right)
            x = left + cell.width - cell.padding - widthOf(l);
        HPDF_Page_TextOut(page, x, baseline, l.c_str());
        baseline -= leading;
    }
    HPDF_Page_EndText(page);
    HPDF_Page_GRestore(page);
    if (!m_impl->libraryError.empty()) {
        fail("cannot write the caption \"" + cell.text + "\"");
        return -1;
    }
    return height;
}

bool PdfDocument::save(std::string const& path)
{
    if (!m_error.empty()) {
        Log::line("PdfDocument: not writing " + path + ": " + m_error);
        return false;
    }
    if (!m_impl->doc || HPDF_SaveToStream(m_impl->doc) != HPDF_OK)
        return fail("cannot lay out the document for " + path);
    std::string bytes;
    bytes.resize(HPDF_GetStreamSize(m_impl->doc));
    HPDF_ResetStream(m_impl->doc);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        auto chunk = static_cast<HPDF_UINT32>(bytes.size() - filled);
        HPDF_STATUS status
            = HPDF_ReadFromStream(m_impl->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data() + filled), &chunk);
        filled += chunk;
        if (status == HPDF_STREAM_EOF || chunk == 0)
            break;
        if (status != HPDF_OK)
            return fail("cannot read the laid-out document for " + path);
    }
    m_impl->libraryError.clear();
    HPDF_ResetError(m_impl->doc);
    bytes.resize(filled);
    if (!AtomicFile::write(path, bytes))
        return fail("cannot write " + path);
    return true;
}

std::string PdfDocument::toWinAnsi(std::string const& utf8, bool* lossless)
{
    std::string out;
    bool exact = true;
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        if (c < 0x20) {
            out += ' ';
            exact = false;
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
        } else {
            unsigned char byte = '?';
            for (auto const& e : winAnsiExtras) {
                if (e.code == c)
                    byte = e.byte;
            }
            exact = exact && byte != '?';
            out += static_cast<char>(byte);
        }
    }
    if (lossless)
        *lossless = exact;
    return out;
}

} // namespace Platform
