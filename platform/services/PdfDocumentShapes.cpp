// Lines and dots drawn on the current page.
#include "platform/services/PdfDocument.h"
#include "platform/services/PdfDocumentImpl.h"

#include <hpdf.h>
#include <vector>

namespace Platform {

bool PdfDocument::addPolyline(std::vector<Vec2> const& points, float lineWidth, Color color)
{
    // Fewer than two points make no line; this counts as success, even before the first page is
    // added.
    if (points.size() < 2)
        return true;
    if (!needsPage("a line"))
        return false;
    HPDF_Page page = m_impl->page;
    HPDF_Page_GSave(page);
    HPDF_Page_SetLineWidth(page, lineWidth);
    // Round joins keep sharp turns from growing long spikes, as mitred corners would.
    HPDF_Page_SetLineJoin(page, HPDF_ROUND_JOIN);
    HPDF_Page_SetRGBStroke(page, color.r, color.g, color.b);
    HPDF_Page_MoveTo(page, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        HPDF_Page_LineTo(page, points[i].x, points[i].y);
    HPDF_Page_Stroke(page);
    // The state is restored before the error check, so width, join and colour do not reach later
    // drawing even on failure. The calls above are not checked one by one: recordError() leaves
    // its text for the single test below.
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
    // One call fills and strokes the same path, because painting ends it. The outline is centred
    // on the circle's edge: radius 4 with an outline of 2 reaches 5 from the centre.
    if (outlineWidth > 0)
        HPDF_Page_FillStroke(page);
    else
        HPDF_Page_Fill(page);
    HPDF_Page_GRestore(page);
    if (!m_impl->libraryError.empty())
        return fail("cannot draw a dot");
    return true;
}

// Unlike addPolyline(), this needs a page in every case and draws even when both ends coincide.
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

} // namespace Platform
