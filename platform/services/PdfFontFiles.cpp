/*
 * Lists the four font paths in the field order of the struct, since the aggregate return matches
 * them by position alone.
 */
#include "platform/services/PdfFontFiles.h"

namespace Platform {

PdfFontFiles PdfFontFiles::house()
{
    std::string const openSans = "/usr/share/fonts/truetype/open-sans/";
    std::string const dejaVu = "/usr/share/fonts/truetype/dejavu/";
    return {
        openSans + "OpenSans-Regular.ttf",
        openSans + "OpenSans-Bold.ttf",
        dejaVu + "DejaVuSans.ttf",
        dejaVu + "DejaVuSans-Bold.ttf",
    };
}

} // namespace Platform
