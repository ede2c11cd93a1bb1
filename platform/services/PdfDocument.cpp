/*
 * Creates a libharu document, adds pages to it and writes it out, carrying any error along.
 * libharu reports trouble through a callback that stores its text in libraryError; fail() joins
 * that text to the caller's reason, logs it and keeps the first reason in m_error. save() looks at
 * m_error before anything else, so one failed call blocks the file. Drawing goes to the page that
 * addPage() added last.
 */
#include "platform/services/PdfDocument.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "platform/services/PdfDocumentImpl.h"
#include "platform/services/PdfFontSet.h"

#include <QIODevice>
#include <QString>
#include <cstdio>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_streams.h>

namespace Platform {

namespace {

// Windows-1252 puts these characters in 0x80 to 0x9F; the rest of the range 0x80 to
// 0xFF is Latin-1, which matches Unicode.
struct WinAnsiExtra {
    char32_t code;
    unsigned char byte;
};
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry. toWinAnsi() scans the whole table, so the order
// of entries does not matter.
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

// Returns normally, so the libharu call that failed goes back to its caller, which can test
// libraryError after a group of calls. A later error overwrites an earlier one.
void recordError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    char text[64];
    std::snprintf(text, sizeof text, "libharu error 0x%04X (detail %u)", static_cast<unsigned>(error),
        static_cast<unsigned>(detail));
    *static_cast<std::string*>(data) = text;
}

} // namespace

PdfDocument::PdfDocument(std::string const& title, std::string const& author, bool openOutline)
    : PdfDocument(title, author, openOutline, PdfFontFiles::house())
{
}

PdfDocument::PdfDocument(
    std::string const& title, std::string const& author, bool openOutline, PdfFontFiles fonts)
    : m_impl(std::make_unique<Impl>())
{
    // The handler keeps this address for the life of the document. It stays valid because Impl is
    // on the heap and is never replaced.
    m_impl->doc = HPDF_New(recordError, &m_impl->libraryError);
    // Returning here leaves fonts null, which is why the measuring methods test it.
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
    // Runs before the members are destroyed, so the font set and libraryError still exist while
    // libharu frees the document.
    if (m_impl->doc)
        HPDF_Free(m_impl->doc);
}

bool PdfDocument::fail(std::string reason)
{
    if (!m_impl->libraryError.empty()) {
        reason += " (" + m_impl->libraryError + ")";
        // Both the text and libharu's own error state are cleared; otherwise the next check of
        // libraryError would report this error again for an unrelated call.
        m_impl->libraryError.clear();
        if (m_impl->doc)
            HPDF_ResetError(m_impl->doc);
    }
    Log::line("PdfDocument: " + reason);
    // The first reason is kept, as later failures often follow from it; those appear in the log
    // only.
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
    // Set only on success, so after a failure the earlier page stays current and the count is
    // unchanged.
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
    // A missing buffer, a short write or a total other than the size libharu gave makes the
    // callback return false, and save() then fails.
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
    // Drops whatever libharu reported while its buffers were read, so that the reason below
    // carries only the file failure.
    m_impl->libraryError.clear();
    HPDF_ResetError(m_impl->doc);
    if (!written)
        return fail("cannot write " + path + ": " + AtomicFile::lastFailure());
    return true;
}

std::string PdfDocument::toWinAnsi(std::string const& utf8, bool* lossless)
{
    std::string out;
    bool exact = true;
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        // Tabs and line feeds become spaces too, and count as a loss.
        if (c < 0x20) {
            out += ' ';
            exact = false;
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
        } else {
            // "?" also marks "not found". That is unambiguous, since no table entry has that byte
            // and a real "?" took the branch above. So U+20AC gives 0x80 and stays exact, while
            // U+0416 gives "?" and clears the flag.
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
