/*
 * Joins the separate image and report components to the results screen by filling their pointers
 * and callbacks, so that they need not know the screen. A press on the report button starts the
 * tab snapshots, whose completion hands the image paths to the session report, whose end hides the
 * notices. addTo() builds and wires everything; start() then supplies the texts, paths and session
 * rows, and relies on the pointers set there. Current user, arm and notes are read when a callback
 * runs, not when it is wired.
 */
#include "reports/ReportControls.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Ui.h"
#include "reports/DrawingViewer.h"
#include "reports/GeneralSharing.h"
#include "reports/SResultados.h"
#include "reports/SessionReport.h"
#include "reports/TabSnapshots.h"
#include "reports/pdfBuilder.h"
#include "screens/Aviso.h"

using namespace Platform;

namespace {

// The place of the saved-path label in the bar of exports, shared by its notices.
Rect const zonaAvisos = Rect::anchored(0, 0, 1040 + 220, 70, 440, 96);

// The control must have a label on itself or below it; the assertion names the broken assumption
// before the pointer is used.
Label& textoDe(Object& o)
{
    auto* l = o.getInChildren<Label>();
    MV_ASSERT(l, "ReportControls: the control has no caption label to write into");
    return *l;
}

void buildViewer(Object& visor, DrawingViewer& viewer)
{
    // Narrow enough to leave the drawing block beside it whole.
    visor.setRect(Rect::anchored(1, 0.5f, -30 - 420, 0, 840, 620));
    // Index 0 is the step back at the left edge and index 1 the step forward at the right; the
    // same index chooses anchor, offset and amount.
    for (int i = 0; i < 2; ++i) {
        auto& paso = Ui::button(visor, i == 0 ? "anteriorDibujo" : "siguienteDibujo",
            Rect::anchored(i, 1, i == 0 ? 110 : -110, -40, 220, Theme::minTouch), "",
            Button::Style::Secondary, Theme::textBody);
        int amount = i == 0 ? -1 : 1;
        paso.get<Button>()->onPress(
            "SetScreenshots", [&viewer, amount] { viewer.SetScreenshots(amount); }, std::to_string(amount));
    }
    auto& rotulo = Ui::label(
        visor, "currentPath", Rect::anchored(0.5f, 1, 0, -40, 380, 60), "", Theme::textLarge, Theme::text());
    rotulo.get<Label>()->setBold(true);
    viewer.currentPath = rotulo.get<Label>();

    // The grid gives up 100 at the top, where the buttons and the set's caption stand. In a viewer
    // of 840 by 620 it is 840 by 520, and each frame is 410 by 250.
    auto& rejilla
        = visor.addChild("dibujos", { { 0, 0 }, { 1, 1 }, { 0, -50 }, { 0, -100 }, { 0.5f, 0.5f } });
    // Two by two, each a quarter of the grid less a gap, so that the drawings shrink when
    // the warnings under them need the room.
    for (int i = 0; i < 4; ++i) {
        // Gives reading order: 0 and 1 are the top row, 2 and 3 the bottom row. The images enter
        // `graphs` in that order, so their index is their place.
        float const x = (i % 2) * 0.5f;
        float const y = (i < 2) ? 0.5f : 0;
        auto& marco = Ui::panel(rejilla, "marcoDibujo[" + std::to_string(i) + "]",
            { { x, y }, { x + 0.5f, y + 0.5f }, { 0, 0 }, { -10, -10 }, { 0.5f, 0.5f } }, Theme::background(),
            14);
        auto& slot = Ui::image(marco, "graphs[" + std::to_string(i) + "]", Rect::fill(8), "");
        viewer.graphs.push_back(slot.get<Image>());
    }
    // Shifted down by 50 like the grid, so that it stands at the centre of the drawings.
    auto& cargando = Ui::panel(
        visor, "loadingScreenshot", Rect::anchored(0.5f, 0.5f, 0, -50, 320, 76), Theme::surface());
    cargando.get<Panel>()->setBorder(Theme::border(), 2);
    Ui::label(cargando, "loadingScreenshotText", Rect::fill(8), "", Theme::textBody, Theme::textMuted());
    cargando.setActive(false);
    viewer.loadingScreenshot = &cargando;
    viewer.container = &visor;
}

} // namespace

// The components are created before any control because the callbacks capture references to them.
// They and the screen must outlive the buttons that hold those callbacks.
ReportControls& ReportControls::addTo(Object& canvas, SResultados& pantalla)
{
    auto& controls = canvas.add<ReportControls>();
    controls.m_pantalla = &pantalla;
    controls.viewer = &canvas.add<DrawingViewer>();
    controls.snapshots = &canvas.add<TabSnapshots>();
    controls.builder = &canvas.add<pdfBuilder>();
    controls.report = &canvas.add<SessionReport>();
    controls.sharing = &canvas.add<GeneralSharing>();
    auto& viewer = *controls.viewer;
    auto& snapshots = *controls.snapshots;
    auto& report = *controls.report;
    auto& sharing = *controls.sharing;

    // Without the holder the viewer component still exists, but its pointers to controls stay
    // unset; start() checks the loading panel for that reason.
    if (auto* visor = canvas.findChild("VisorDibujos"))
        buildViewer(*visor, viewer);
    else
        Log::line("ReportControls: the results screen has no VisorDibujos; the drawings are not shown");

    // The notices of the bar of exports; the cover goes last, over everything.
    Label* textoInforme = nullptr;
    auto& avisoInforme = Aviso::build(canvas, "avisoInforme", zonaAvisos, &textoInforme);
    Label* textoCompartir = nullptr;
    auto& avisoCompartir = Aviso::build(canvas, "avisoCompartir", zonaAvisos, &textoCompartir);
    // They stand over the saved path and must hide it: their tint is made opaque.
    for (auto* aviso : { &avisoInforme, &avisoCompartir }) {
        auto* fondo = aviso->get<Panel>();
        fondo->setFill(fondo->fill().over(Theme::background()));
    }
    auto& aviso = Ui::panel(canvas, "popupSaved", Rect::centered(810, 190, 760, 80), Theme::header(), 16);
    aviso.get<Panel>()->setShadow(true);
    Ui::label(aviso, "popupSavedText", Rect::fill(12), "", Theme::textBody, Theme::onPrimary());
    aviso.setActive(false);
    auto& cubierta = Ui::panel(canvas, "Oclusion", Rect::fill(), Theme::background(), 0);
    // While the cover is up, the controls beneath it must not react to presses.
    cubierta.get<Panel>()->setBlocksPresses(true);
    Ui::label(cubierta, "OclusionText", Rect::centered(810, 540, 1200, 100), "", Theme::textHeading,
        Theme::textMuted());
    cubierta.setActive(false);

    snapshots.Oclusion = &cubierta;
    snapshots.popupSaved = &aviso;
    snapshots.screenshotLimits = pantalla.screenshotLimits;
    // The background is listed before the pages, and is skipped if the canvas has none.
    if (auto* fondo = canvas.findChild("Fondo"))
        snapshots.drawn.push_back(fondo);
    for (auto* pagina : pantalla.panelsGO)
        snapshots.drawn.push_back(pagina);
    snapshots.changePanel = [&pantalla](int i) { pantalla.ChangePanel(i); };
    // A tab counts as ready only when the viewer has no drawing still loading.
    snapshots.tabReady = [&viewer] { return !viewer.loading(); };
    // Runs after the capture. It takes the user at that moment, or an empty one without a game
    // state, and passes on the capture's failure so that the report knows of it.
    snapshots.onCaptured = [&controls](TabSnapshots::Paths const& paths) {
        auto* e = EstadoJuego::estadoJuego;
        controls.report->ShowsReportPosturography(
            e ? e->usuarioActual : Usuario {}, paths, controls.snapshots->failure);
    };
    // These buttons are made by buildViewer(), so the search must come after it; without the
    // viewer nothing is added.
    for (auto* name : { "anteriorDibujo", "siguienteDibujo" }) {
        if (auto* paso = canvas.findChild(name))
            snapshots.leftOut.push_back(paso);
    }
    report.builder = controls.builder;
    // No value means the arm could not be asked for: there is no game state, no database access,
    // or the session's id is negative.
    report.sessionArm = [&pantalla]() -> std::optional<std::string> {
        auto* e = EstadoJuego::estadoJuego;
        if (!e || !e->acceso || pantalla.sesionActual.idSesion < 0)
            return std::nullopt;
        return e->acceso->selectBrazo(pantalla.sesionActual.idSesion);
    };
    // Reads the field when the report asks, so text typed after the screen opened is included.
    // Without the field the notes are empty.
    report.sessionNotes
        = [&pantalla] { return pantalla.ifObservaciones ? pantalla.ifObservaciones->text() : std::string(); };
    report.failureNotice = &avisoInforme;
    report.failureText = textoInforme;
    if (auto* ruta = pantalla.resultsParent[9])
        report.savedPathLabel = ruta->get<Label>();
    // The flag is ignored: the popup and the export notice are hidden whichever way the report
    // ended.
    report.onFinished = [&aviso, &pantalla](bool) {
        aviso.setActive(false);
        if (pantalla.avisoExportacion)
            pantalla.avisoExportacion->setActive(false);
    };
    sharing.notice = &avisoCompartir;
    sharing.noticeText = textoCompartir;

    // Each notice of the bar gives way to whatever the clinician does next there.
    if (auto* boton = canvas.findChild("buttonPrintDudodation")) {
        boton->get<Button>()->onPress("buttonPrintDudodation", [&controls, &avisoCompartir] {
            // Checked before anything else changes, so that a press during a running report leaves
            // the notices as they are and starts no second capture.
            if (controls.report->running()) {
                Log::line("ReportControls: a report is still being written; the press is ignored");
                return;
            }
            avisoCompartir.setActive(false);
            controls.snapshots->buttonPrintDudodation(0);
        });
        boton->setActive(true);
    }
    if (auto* boton = canvas.findChild("bCompartir")) {
        boton->get<Button>()->onPress("OnShareTextWithImage", [&controls, &avisoInforme] {
            avisoInforme.setActive(false);
            controls.sharing->OnShareTextWithImage();
        });
        boton->setActive(true);
    }
    if (auto* boton = canvas.findChild("bExportar")) {
        // Only hides the two notices; the export itself is not started by this handler.
        boton->get<Button>()->onPress("ocultarAvisosInforme", [&avisoInforme, &avisoCompartir] {
            avisoInforme.setActive(false);
            avisoCompartir.setActive(false);
        });
    }
    return controls;
}

// Reads one part of the current language's "Sinforme" entry. A missing game state, a language
// index outside the list or a missing entry gives an empty string, so callers need no check. The
// parts used here are 0 for the cover, 1 for the popup, 2 for a failure, 3 for the folder, 4 for
// loading, and 5 and 6 for the step buttons.
std::string ReportControls::piece(int index) const
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e || e->leng < 0 || e->leng >= static_cast<int>(e->languages.size()))
        return {};
    auto const& language = e->languages[e->leng];
    auto found = language.find("Sinforme");
    return found == language.end() ? std::string() : Text::part(found->second, ';', index);
}

std::string ReportControls::setWord() const
{
    auto* e = EstadoJuego::estadoJuego;
    return e ? Text::part(e->sResultadosEntreEjercicios, ';', 39) : std::string();
}

// Needs addTo() to have run, since the screen, the cover and the popup are used without a check.
void ReportControls::start()
{
    auto& pantalla = *m_pantalla;
    auto* e = EstadoJuego::estadoJuego;
    auto& services = engine().services();

    viewer->textureDefault = services.resourcePath("results/sin_dibujo.png");
    if (viewer->loadingScreenshot)
        textoDe(*viewer->loadingScreenshot).setText(piece(4));
    for (auto* name : { "anteriorDibujo", "siguienteDibujo" }) {
        // The first letter tells the two names apart: "anteriorDibujo" gets part 5, the other part
        // 6. Renaming either control affects this choice.
        if (auto* boton = object().findChild(name))
            textoDe(*boton).setText(piece(name[0] == 'a' ? 5 : 6));
    }
    // The word is set before the session's rows are handed over and the drawings first requested,
    // so that it is already there for them. The amount 0 asks for no step, unlike the buttons' -1
    // and 1.
    viewer->setWord = setWord();
    viewer->grafromotricidadeHecho(pantalla.filasSesion());
    viewer->SetScreenshots(0);

    // The snapshots and the report receive the same record of exercises done, so they agree on
    // which tabs matter.
    snapshots->exerciseDone = pantalla.exerciseDone;
    snapshots->folder = services.dataFolder() + "/Imagenes/";
    textoDe(*snapshots->Oclusion).setText(piece(0));
    textoDe(*snapshots->popupSaved).setText(piece(1));

    report->exerciseDone = pantalla.exerciseDone;
    report->leng = e ? e->leng : 0;
    report->savedWord = e ? Text::part(e->sResultados, ';', 1) : std::string();
    report->failedWord = piece(2);
    sharing->folderWord = piece(3);
    sharing->nothingText = e ? e->avisoDatos(11) : std::string();
    sharing->failedText = e ? e->avisoDatos(8) : std::string();
}
