#pragma once

#include "platform/services/PdfDocument.h"
#include "platform/services/PdfFontSet.h"

#include <hpdf.h>
#include <map>
#include <memory>
#include <string>

namespace Platform {

// The libharu state of a document, shared by the files that hold its methods.
struct PdfDocument::Impl {
    HPDF_Doc doc { nullptr };
    HPDF_Page page { nullptr };
    std::string libraryError;
    // A picture placed on several pages, such as the background, is stored once.
    std::map<std::string, HPDF_Image> pictures;
    std::unique_ptr<PdfFontSet> fonts;
    std::size_t missingLogged { 0 };
};

} // namespace Platform
