#include "platform/services/PdfDocument.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/JpegCheck.h"
#include "platform/services/Log.h"
#include "platform/services/PdfFontSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_streams.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <tuple>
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

std::u32string toUcs4(std::string const& utf8)
{
    auto ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string toUtf8(std::u32string const& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

// A JPEG is checked once per file: the background and the logo are the same in every
// report, and the background alone costs more to check than the rest of the report. A
// file is known by its path, inode, size and modification time, so a snapshot written
// anew (a new inode, by its atomic rename) is checked again.
struct FileIdentity {
    std::string path;
    std::uint64_t inode { 0 };
    std::int64_t size { 0 };
    std::int64_t modifiedSeconds { 0 };
    long modifiedNanoseconds { 0 };
    auto operator<=>(FileIdentity const&) const = default;
};

std::optional<FileIdentity> identityOf(std::string const& path, int descriptor)
{
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return FileIdentity { path, static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        info.st_mtim.tv_nsec };
}

class CheckedPictures {
public:
    bool contains(FileIdentity const& file)
    {
        std::lock_guard lock(m_mutex);
        return m_files.contains(file);
    }
    void add(FileIdentity const& file)
    {
        std::lock_guard lock(m_mutex);
        // Every report's snapshots are new files; the old ones are of no further use.
        if (m_files.size() >= 64)
            m_files.clear();
        m_files.insert(file);
    }

private:
    std::mutex m_mutex;
    std::set<FileIdentity> m_files;
};

CheckedPictures& checkedPictures()
{
    static CheckedPictures checked;
    return checked;
}

} // namespace

struct PdfDocument::Impl {
    HPDF_Doc doc { nullptr };
    HPDF_Page page { nullptr };
    std::string libraryError;
    // A picture placed on several pages, such as the background, is stored once.
    std::map<std::string, HPDF_Image> pictures;
    std::unique_ptr<PdfFontSet> fonts;
    std::size_t missingLogged { 0 };
};

PdfDocument::PdfDocument(std::string const& title, std::string const& author, bool openOutline)
    : PdfDocument(title, author, openOutline, PdfFontFiles::house())
{
}

PdfDocument::PdfDocument(
    std::string const& title, std::string const& author, bool openOutline, PdfFontFiles fonts)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->doc = HPDF_New(recordError, &m_impl->libraryError);
    if (!m_impl->doc) {
        fail("cannot create a document");
        return;
    }
    HPDF_UseUTFEncodings(m_impl->doc);
    m_impl->fonts = std::make_unique<PdfFontSet>(m_impl->doc, std::move(fonts));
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

bool PdfDocument::needsPage(char const* what)
{
    if (m_impl->page)
        return true;
    return fail(std::string(what) + " needs a page: add one first");
}

void* PdfDocument::load(std::string const& path)
{
    if (!m_impl->doc) {
        fail("no document to add the picture " + path + " to");
        return nullptr;
    }
    if (path.empty()) {
        fail("a picture is missing: no file was given for it");
        return nullptr;
    }
    if (auto known = m_impl->pictures.find(path); known != m_impl->pictures.end())
        return known->second;
    auto name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) {
        fail("the picture " + path + " is not a file");
        return nullptr;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail("cannot read the picture " + path + ": " + file.errorString().toStdString());
        return nullptr;
    }
    // The identity of the very file read, the same before and after, or none.
    auto before = identityOf(path, file.handle());
    QByteArray bytes = file.readAll();
    auto identity = identityOf(path, file.handle());
    if (identity != before)
        identity.reset();
    auto const* data = reinterpret_cast<HPDF_BYTE const*>(bytes.constData());
    auto size = static_cast<HPDF_UINT>(bytes.size());
    HPDF_Image image = nullptr;
    // libharu copies JPEG data as it stands and reads only its headers, so a cut or
    // damaged file would end up as a broken picture in the report: check it first.
    switch (kindOf(bytes)) {
    case PictureKind::Jpeg: {
        if (!identity || !checkedPictures().contains(*identity)) {
            auto checked = JpegCheck::check(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (!checked.whole) {
                fail("the picture " + path + " is damaged (" + checked.problem + ")");
                return nullptr;
            }
            if (identity)
                checkedPictures().add(*identity);
        }
        image = HPDF_LoadJpegImageFromMem(m_impl->doc, data, size);
        break;
    }
    case PictureKind::Png:
        if (QImage decoded; !decoded.loadFromData(bytes)) {
            fail("the picture " + path + " is damaged and cannot be decoded");
            return nullptr;
        }
        image = HPDF_LoadPngImageFromMem(m_impl->doc, data, size);
        break;
    case PictureKind::Unknown:
        fail("the picture " + path + " is neither a JPEG nor a PNG file");
        return nullptr;
    }
    if (!image) {
        fail("cannot decode the picture " + path);
        return nullptr;
    }
    m_impl->pictures.emplace(path, image);
    return image;
}

std::optional<PdfDocument::PictureSize> PdfDocument::pictureSize(std::string const& path)
{
    auto image = static_cast<HPDF_Image>(load(path));
    if (!image)
        return std::nullopt;
    return PictureSize { static_cast<int>(HPDF_Image_GetWidth(image)),
        static_cast<int>(HPDF_Image_GetHeight(image)) };
}

bool PdfDocument::addPicture(std::string const& path, float x, float y, float scale)
{
    if (!needsPage(("the picture " + path).c_str()))
        return false;
    auto image = static_cast<HPDF_Image>(load(path));
    if (!image)
        return false;
    auto w = static_cast<float>(HPDF_Image_GetWidth(image)) * scale;
    auto h = static_cast<float>(HPDF_Image_GetHeight(image)) * scale;
    if (HPDF_Page_DrawImage(m_impl->page, image, x, y, w, h) != HPDF_OK)
        return fail("cannot place the picture " + path);
    return true;
}

bool PdfDocument::drawRuns(std::u32string const& text, TextStyle const& style, float x, float baseline)
{
    auto runs = m_impl->fonts->runs(text, style.bold);
    if (runs.empty() && !text.empty())
        return fail(m_impl->fonts->error());
    if (auto const& missing = m_impl->fonts->missing(); missing.size() > m_impl->missingLogged) {
        Log::line("PdfDocument: no embedded font has the characters \""
            + toUtf8(missing.substr(m_impl->missingLogged)) + "\"; they print as boxes but stay in the text");
        m_impl->missingLogged = missing.size();
    }
    HPDF_Page page = m_impl->page;
    HPDF_Page_SetRGBFill(page, style.color.r, style.color.g, style.color.b);
    HPDF_Page_BeginText(page);
    for (auto const& run : runs) {
        HPDF_Page_SetFontAndSize(page, run.font, style.size);
        HPDF_Page_TextOut(page, x, baseline, run.bytes.c_str());
        auto measured = HPDF_Font_TextWidth(run.font, reinterpret_cast<HPDF_BYTE const*>(run.bytes.data()),
            static_cast<HPDF_UINT>(run.bytes.size()));
        x += static_cast<float>(measured.width) * style.size / 1000.f;
    }
    HPDF_Page_EndText(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot write the text \"" + toUtf8(text) + "\"");
    return true;
}

bool PdfDocument::addText(std::string const& utf8, TextStyle const& style, float x, float baseline)
{
    if (!needsPage("text"))
        return false;
    return drawRuns(toUcs4(utf8), style, x, baseline);
}

bool PdfDocument::fontsUsable()
{
    if (!m_impl->fonts)
        return false;
    if (!m_impl->fonts->error().empty()) {
        if (m_error.empty())
            fail(m_impl->fonts->error());
        return false;
    }
    return true;
}

float PdfDocument::textWidth(std::string const& utf8, TextStyle const& style)
{
    float width = m_impl->fonts ? m_impl->fonts->width(toUcs4(utf8), style.bold, style.size) : 0;
    fontsUsable();
    return width;
}

std::vector<std::string> PdfDocument::wrapText(std::string const& utf8, TextStyle const& style, float width)
{
    auto widthOf = [&](std::u32string const& s) {
        return m_impl->fonts ? m_impl->fonts->width(s, style.bold, style.size) : 0.f;
    };
    std::vector<std::string> lines;
    std::u32string text = toUcs4(utf8);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(U'\n', start);
        std::u32string paragraph
            = text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        // Words are laid out greedily; a word wider than a whole line is cut between characters.
        std::u32string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(U' ', at);
            if (space == std::u32string::npos)
                space = paragraph.size();
            std::u32string word = paragraph.substr(at, space - at);
            at = space + 1;
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (line.empty() || widthOf(candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(toUtf8(line));
                line = word;
            }
            while (line.size() > 1 && widthOf(line) > width) {
                std::size_t cut = line.size() - 1;
                while (cut > 1 && widthOf(line.substr(0, cut)) > width)
                    --cut;
                lines.push_back(toUtf8(line.substr(0, cut)));
                line = line.substr(cut);
            }
        }
        lines.push_back(toUtf8(line));
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }
    fontsUsable();
    return lines;
}

std::string PdfDocument::fitText(std::string const& utf8, TextStyle const& style, float width)
{
    std::u32string text = toUcs4(utf8);
    if (!m_impl->fonts || m_impl->fonts->width(text, style.bold, style.size) <= width)
        return utf8;
    while (!text.empty() && m_impl->fonts->width(text + U'…', style.bold, style.size) > width)
        text.pop_back();
    return toUtf8(text + U'…');
}

float PdfDocument::ascent(TextStyle const& style)
{
    HPDF_Font font = m_impl->fonts ? m_impl->fonts->primary(style.bold) : nullptr;
    return font ? static_cast<float>(HPDF_Font_GetAscent(font)) * style.size / 1000.f : style.size;
}

float PdfDocument::descent(TextStyle const& style)
{
    HPDF_Font font = m_impl->fonts ? m_impl->fonts->primary(style.bold) : nullptr;
    return font ? -static_cast<float>(HPDF_Font_GetDescent(font)) * style.size / 1000.f : 0;
}

bool PdfDocument::addPolyline(std::vector<Vec2> const& points, float lineWidth, Color color)
{
    if (points.size() < 2)
        return true;
    if (!needsPage("a line"))
        return false;
    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    HPDF_Page_SetLineWidth(page, lineWidth);
    HPDF_Page_SetLineJoin(page, HPDF_ROUND_JOIN);
    HPDF_Page_SetRGBStroke(page, color.r, color.g, color.b);
    HPDF_Page_MoveTo(page, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        HPDF_Page_LineTo(page, points[i].x, points[i].y);
    HPDF_Page_Stroke(page);
    HPDF_Page_GRestore(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot draw a line");
    return true;
}

bool PdfDocument::addDot(Vec2 centre, float radius, Color fill, Color outline, float outlineWidth)
{
    if (!needsPage("a dot"))
        return false;
    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    // The styles go before the path: libharu refuses them while a path is open.
    HPDF_Page_SetRGBFill(page, fill.r, fill.g, fill.b);
    if (outlineWidth > 0) {
        HPDF_Page_SetLineWidth(page, outlineWidth);
        HPDF_Page_SetRGBStroke(page, outline.r, outline.g, outline.b);
    }
    HPDF_Page_Circle(page, centre.x, centre.y, radius);
    if (outlineWidth > 0)
        HPDF_Page_FillStroke(page);
    else
        HPDF_Page_Fill(page);
    HPDF_Page_GRestore(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot draw a dot");
    return true;
}

bool PdfDocument::addLine(float x0, float y0, float x1, float y1, float lineWidth, Color color)
{
    if (!needsPage("a line"))
        return false;
    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    HPDF_Page_SetLineWidth(page, lineWidth);
    HPDF_Page_SetRGBStroke(page, color.r, color.g, color.b);
    HPDF_Page_MoveTo(page, x0, y0);
    HPDF_Page_LineTo(page, x1, y1);
    HPDF_Page_Stroke(page);
    HPDF_Page_GRestore(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot draw a line");
    return true;
}

float PdfDocument::addCaptionCell(CaptionCell const& cell, float left, float top)
{
    if (!needsPage("a caption cell"))
        return -1;
    TextStyle style { cell.fontSize, cell.bold, cell.textColor };
    HPDF_Font font = m_impl->fonts->primary(cell.bold);
    if (!font) {
        fail(m_impl->fonts->error());
        return -1;
    }
    auto lines = wrapText(cell.text, style, std::max(1.f, cell.width - 2 * cell.padding));
    float up = ascent(style);
    float down = descent(style);
    float leading = cell.fontSize * 1.2f;
    float height = 2 * cell.padding + up + down + leading * static_cast<float>(lines.size() - 1);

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
    float baseline = top - cell.padding - up;
    bool drawn = true;
    for (auto const& l : lines) {
        float x = left + cell.padding;
        if (cell.align == CaptionCell::Align::Center)
            x = left + (cell.width - textWidth(l, style)) / 2;
        else if (cell.align == CaptionCell::Align::Right)
            x = left + cell.width - cell.padding - textWidth(l, style);
        drawn = drawRuns(toUcs4(l), style, x, baseline) && drawn;
        baseline -= leading;
    }
    HPDF_Page_GRestore(page);
    return drawn ? height : -1;
}

bool PdfDocument::save(std::string const& path)
{
    if (!m_error.empty()) {
        Log::line("PdfDocument: not writing " + path + ": " + m_error);
        return false;
    }
    if (!m_impl->doc || HPDF_SaveToStream(m_impl->doc) != HPDF_OK)
        return fail("cannot lay out the document for " + path);
    // The laid-out document is written from libharu's own buffers, which saves copying it
    // byte by byte through its reading calls.
    HPDF_Stream laidOut = m_impl->doc->stream;
    auto expected = static_cast<qint64>(HPDF_GetStreamSize(m_impl->doc));
    bool written = AtomicFile::writeWith(path, [&](QIODevice& device) {
        qint64 total = 0;
        HPDF_UINT count = HPDF_MemStream_GetBufCount(laidOut);
        for (HPDF_UINT i = 0; i < count; ++i) {
            HPDF_UINT length = 0;
            HPDF_BYTE* buffer = HPDF_MemStream_GetBufPtr(laidOut, i, &length);
            if (!buffer || device.write(reinterpret_cast<char const*>(buffer), length) != length)
                return false;
            total += length;
        }
        return total == expected;
    });
    m_impl->libraryError.clear();
    HPDF_ResetError(m_impl->doc);
    if (!written)
        return fail("cannot write " + path + ": " + AtomicFile::lastFailure());
    return true;
}

void PdfDocument::rememberWhole(std::string const& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (auto identity = identityOf(path, file.handle()))
        checkedPictures().add(*identity);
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
