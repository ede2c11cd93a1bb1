/*
 * Hands a copy of everything the report needs to a ReportWriter, on the worker thread or at once
 * on the calling one, and passes back the reason of a failure, empty when written.
 */
#include "reports/pdfBuilder.h"

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <memory>

void pdfBuilder::chooseLanguage(int leng)
{
    // The two numberings run opposite ways: index 0 selects titles 1, and index 1 titles 0.
    // Another index keeps the language already set.
    if (leng == 1)
        language = 0;
    else if (leng == 0)
        language = 1;
}

void pdfBuilder::buildPDF(std::string const& resourcespath, Flags const& ExerciseFinished, Paths const& paths,
    std::string const& background, std::string const& buildpath, int leng, Finished done)
{
    MV_ASSERT(!m_building, "pdfBuilder::buildPDF: wait for the running build to finish (see building())");
    m_building = true;
    chooseLanguage(leng);
    auto reason = std::make_shared<std::string>();
    engine().runInBackground(
        weak(),
        [writer = ReportWriter(language),
            job
            = ReportWriter::Job { resourcespath, ExerciseFinished, paths, background, buildpath, contents },
            reason] {
            *reason = writer.write(job);
            return reason->empty();
        },
        [this, reason, done = std::move(done)](bool written) {
            // Cleared before `done` is called, so that `done` can start the next build without
            // failing the assertion.
            m_building = false;
            if (done)
                done(written, *reason);
        });
}

std::string pdfBuilder::buildNow(std::string const& resourcespath, Flags const& ExerciseFinished,
    Paths const& paths, std::string const& background, std::string const& buildpath, int leng)
{
    chooseLanguage(leng);
    return ReportWriter(language).write(
        { resourcespath, ExerciseFinished, paths, background, buildpath, contents });
}
