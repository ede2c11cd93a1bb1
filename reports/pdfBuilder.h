#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <array>
#include <functional>
#include <string>

namespace Platform {
class PdfDocument;
}

// Writes the session report: page 1 with the patient page's snapshot, then one page per
// exercise pair with results, each over the background picture with its title. The build
// runs across frames, a page a frame, and ends by reporting whether the file was written.
class pdfBuilder : public Platform::Component {
public:
    using Flags = std::array<bool, 6>;
    using Paths = std::array<std::string, 4>;
    using Finished = std::function<void(bool written, std::string const& reason)>;

    static constexpr float pageWidth = 1920;
    static constexpr float pageHeight = 2715;

    // `leng` is the application's language index (0 English, 1 Spanish); `done` is
    // called once, when the file is written or when the build has failed.
    void buildPDF(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng, Finished done);
    // The same build in one go, for benchmarks; the reason of a failure, or "".
    std::string buildNow(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng);

    bool building() const { return m_building; }

    // 0 Spanish titles, 1 English ones.
    int language { 0 };
    Platform::Color white { Platform::Color::rgb(0xff, 0xff, 0xff) };

private:
    Platform::Routine build(std::string resourcespath, Flags flags, Paths paths, std::string background,
        std::string buildpath, int leng, Finished done);
    void chooseLanguage(int leng);
    // The pages in order: 0 is page 1, then the pairs with results (1 to 3).
    static std::vector<int> pagesOf(Flags const& flags);
    void addPage(Platform::PdfDocument& pdf, int page, std::string const& resourcespath, Paths const& paths,
        std::string const& background);
    void addTitle(Platform::PdfDocument& pdf, std::array<char const*, 2> const& languages);

    bool m_building { false };
};
