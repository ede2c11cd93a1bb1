#pragma once

#include "platform/engine/Component.h"
#include "reports/ReportContents.h"
#include "reports/ReportWriter.h"

#include <functional>
#include <string>

// Has the session report made (ReportWriter) for the results screen: the pages are drawn
// and the file written on the worker thread, from a copy of what the report shows taken
// at the call, so that no frame waits for the disk; a screen left meanwhile still gets its
// file written whole.
class pdfBuilder : public Platform::Component {
public:
    using Flags = ReportWriter::Flags;
    using Paths = ReportWriter::Paths;
    using Finished = std::function<void(bool written, std::string const& reason)>;

    // `leng` is the application's language index (0 English, 1 Spanish); `done` is
    // called once, in a later frame, when the file is written or the build has failed.
    // The patient page shows `contents` as it is at the call.
    void buildPDF(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng, Finished done);
    // The same build in one go on the calling thread, for benchmarks; the reason of a
    // failure, or "".
    std::string buildNow(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
        std::string const& background, std::string const& buildpath, int leng);

    bool building() const { return m_building; }

    ReportContents contents;
    // 0 Spanish titles, 1 English ones.
    int language { 0 };

private:
    void chooseLanguage(int leng);

    bool m_building { false };
};
