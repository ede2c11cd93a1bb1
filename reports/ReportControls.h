#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Object;
}

class DrawingViewer;
class GeneralSharing;
class SResultados;
class SessionReport;
class TabSnapshots;
class pdfBuilder;

// The image and report facilities of the session results screen: the drawing viewer on
// the drawing tab, the tab snapshots and the PDF report behind the report button, and
// sharing the session's file behind the share button. addTo() builds their controls and
// components on the screen's object; start() hands them what the screen has read.
//
// Names for scripts: "VisorDibujos" holds "graphs[0]" to "graphs[3]", "currentPath",
// "loadingScreenshot" and the buttons "@SetScreenshots(-1)" and "@SetScreenshots(1)";
// "Oclusion" is the cover while capturing, "popupSaved" the notice after it,
// "avisoInforme" the failed-report notice and "avisoCompartir" the notice of a file that
// could not be handed to a mail program.
class ReportControls : public Platform::Component {
public:
    static ReportControls& addTo(Platform::Object& canvas, SResultados& pantalla);

    void start() override;

    DrawingViewer* viewer { nullptr };
    TabSnapshots* snapshots { nullptr };
    pdfBuilder* builder { nullptr };
    SessionReport* report { nullptr };
    GeneralSharing* sharing { nullptr };

private:
    std::string piece(int index) const;
    std::string setWord() const;

    SResultados* m_pantalla { nullptr };
};
