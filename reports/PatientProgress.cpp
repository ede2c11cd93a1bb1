/*
 * Runs the progress screen: start() reads the patient's history, fills the headings and shows the
 * first exercise that has sessions. The cards of an exercise are built once, either when its tab
 * is chosen or by a routine that works through the tabs over later frames; m_built records which
 * are done. Cards, export and arm line draw on the same m_history, so a new affected arm is put
 * there before anything is rewritten. The buttons end in ChangePanel(), MarcarBrazoAfectado(),
 * bAtras() and bExportHistory().
 */
#include "reports/PatientProgress.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineChart.h"
#include "platform/ui/ScrollList.h"
#include "reports/ExerciseTabs.h"
#include "reports/HistoryWorkbook.h"

#include <utility>

using namespace Platform;

PatientProgress::PatientProgress()
{
    bind("bAtras", [this] { bAtras(); });
    bind("bExportHistory", [this] { bExportHistory(); });
}

void PatientProgress::start()
{
    // Back where it came from: the session results, or else the patient list.
    if (engine().previousSceneName() == "S9resultados")
        m_origin = "S9resultados";
    auto* e = EstadoJuego::estadoJuego;
    // Comes before readHistory(), which asks for the database.
    if (e)
        e->ensureDatabase();
    m_texts.P = e ? Text::split(e->sProgreso, ';') : std::vector<std::string> {};
    m_texts.T = e ? Text::split(e->sResultadosEntreEjercicios, ';') : std::vector<std::string> {};
    if (title)
        title->setText(Text::piece(m_texts.P, 0));
    for (auto const& [label, k] : captions)
        label->setText(Text::piece(m_texts.P, k));
    readHistory();

    Usuario const paciente = e ? e->usuarioActual : Usuario {};
    int dated = 0;
    // A session counts when it has both a date and a known arm: of three sessions, one of them
    // undated, the line shows 2.
    for (auto const& s : m_history.sessions())
        dated += s.when && s.arm >= 0 ? 1 : 0;
    if (patientLine) {
        std::string line = paciente.nombre;
        if (!paciente.patologia.empty())
            line += "  ·  " + paciente.patologia;
        patientLine->setText(line + "  ·  " + Numbers::formatInt(dated) + " " + Text::piece(m_texts.P, 26));
    }
    for (int id = 0; id < 6; ++id) {
        auto* b = tabs[id];
        if (!b)
            continue;
        if (auto* l = b->object().getInChildren<Label>())
            l->setText(e ? Text::part(e->sNombreEjercicios, ';', id) : std::string());
        // A tab without sessions cannot be pressed, and prepareTabs() passes over it too.
        bool const enabled = m_history.sessionsWith(id) > 0;
        b->setInteractable(enabled);
        b->setColor(enabled ? ExerciseTabs::shown : ExerciseTabs::empty);
    }
    showAffectedArm();
    // Finds the lowest exercise with sessions: with data for 2 and 4 it is 2. Without data it
    // stays -1, and then the pages and the tab mark are hidden and no routine starts.
    int first = -1;
    for (int id = 0; id < 6 && first < 0; ++id) {
        if (m_history.sessionsWith(id) > 0)
            first = id;
    }
    for (auto* page : pages) {
        if (page)
            page->setActive(false);
    }
    if (tabMark)
        tabMark->setActive(first >= 0);
    // The first page is built and shown at once, before the routine is started. Building it sets
    // m_tabChosen, so the routine lets one more frame pass before its first work.
    if (first >= 0) {
        ChangePanel(first);
        startRoutine(prepareTabs());
    }
}

// Each co_await gives control back until the next frame. A page build is followed by such a wait,
// and so is a prepaint() that returns true, which keeps the work done in one frame small.
Platform::Routine PatientProgress::prepareTabs()
{
    co_await NextFrame {};
    for (int id = 0; id < 6; ++id) {
        if (m_history.sessionsWith(id) == 0)
            continue;
        // A frame in which the clinician chose a tab is that tab's alone.
        while (std::exchange(m_tabChosen, false))
            co_await NextFrame {};
        if (!m_built[id]) {
            buildPage(id);
            co_await NextFrame {};
        }
        // The loop keeps its place in this vector across frames. That stays valid because
        // buildPage() fills the vector once and does not add to it after m_built is set.
        for (auto& card : m_cards[id]) {
            // The flag is read and cleared in one step, so a tab choice costs one frame; a choice
            // made during that wait is caught by the next turn of the loop.
            while (std::exchange(m_tabChosen, false))
                co_await NextFrame {};
            if (card.chart->prepaint())
                co_await NextFrame {};
        }
    }
}

void PatientProgress::readHistory()
{
    auto* db = EstadoJuego::database();
    auto* e = EstadoJuego::estadoJuego;
    int const idUser = e ? e->usuarioActual.idUser : -1;
    // Without a database or a patient the screen works on an empty history, which leaves the tabs
    // disabled.
    if (!db || idUser < 0) {
        m_history = PatientHistory();
        return;
    }
    auto marked = db->selectAffectedArm(idUser);
    // No stored mark becomes the empty string, which showAffectedArm() takes as the automatic
    // choice.
    m_marked = marked.value_or("");
    m_history = PatientHistory(db->selectHistory(idUser), m_marked);
}

void PatientProgress::update(float)
{
    if (engine().backKeyWentDown())
        bAtras();
}

// Does nothing when the page is already built or absent. The id is used as an index without a
// test, so callers must pass 0 to 5.
void PatientProgress::buildPage(int id)
{
    if (m_built[id] || !pages[id])
        return;
    m_built[id] = true;
    auto* list = pages[id]->getInChildren<ScrollList>();
    // Cards go into the page's scroll list if it has one, otherwise straight into the page.
    Object& parent = list ? list->object() : *pages[id];
    auto measures = PatientHistory::measuresOf(id);
    m_cards[id].reserve(measures.size());
    // Card k must stay the card of measure k, because MarcarBrazoAfectado() pairs the two by
    // position later.
    for (size_t k = 0; k < measures.size(); ++k) {
        auto card = ProgressCard::build(parent, id, static_cast<int>(k), cardWidth, m_texts);
        card.fill(m_history, measures[k], m_texts);
        // A card is a set of pointers, so the stored copy refers to the same widgets as the local
        // one.
        m_cards[id].push_back(card);
    }
}

// An id outside 0 to 5 is logged and the page on show stays.
void PatientProgress::ChangePanel(int id)
{
    if (id < 0 || id >= 6) {
        Log::line("PatientProgress::ChangePanel: there is no exercise " + std::to_string(id));
        return;
    }
    // Must be read before buildPage() sets m_built. It is true when this choice has to build the
    // page, and the routine then leaves the frame to it; read afterwards it would come out false
    // for the page just built.
    m_tabChosen = !m_built[id];
    buildPage(id);
    for (auto* page : pages) {
        if (page)
            page->setActive(false);
    }
    if (pages[id])
        pages[id]->setActive(true);
    m_shown = id;
    if (tabMark && tabs[id]) {
        // Only x is taken from the tab; the mark keeps its own height and size.
        Rect r = tabMark->rect();
        r.position.x = tabs[id]->object().rect().position.x;
        tabMark->setRect(r);
    }
}

void PatientProgress::showAffectedArm()
{
    // Button numbers lie one above arm numbers, since button 0 is the automatic choice: "I" gives
    // button 1, "D" button 2, anything else 0.
    int const choice = m_marked == "I" ? 1 : m_marked == "D" ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        if (!armButtons[i])
            continue;
        // The choice in force shows filled and cannot be pressed again, as the arm
        // buttons of the exercise selection do.
        armButtons[i]->setChosen(i == choice);
        armButtons[i]->setInteractable(i != choice);
    }
    if (!affectedLine)
        return;
    int const arm = m_history.affectedArm();
    if (arm < 0) {
        affectedLine->setText(Text::piece(m_texts.P, 12) + ": -");
        return;
    }
    // Pieces 8 and 9 name the arms, and 15 or 14 says whether the arm was marked or worked out.
    // Arm 1 without a mark reads as piece 12, piece 9 and piece 14 in brackets.
    affectedLine->setText(Text::piece(m_texts.P, 12) + ": " + Text::piece(m_texts.P, 8 + arm) + " ("
        + Text::piece(m_texts.P, m_history.affectedArmMarked() ? 15 : 14) + ")");
}

void PatientProgress::MarcarBrazoAfectado(int arm)
{
    auto* db = EstadoJuego::database();
    auto* e = EstadoJuego::estadoJuego;
    if (!db || !e)
        return;
    // A negative arm is stored as the empty string, the same value readHistory() uses for no mark.
    std::string const brazo = arm < 0 ? std::string() : PatientHistory::brazoOf(arm);
    if (!db->setAffectedArm(e->usuarioActual.idUser, brazo)) {
        Log::line("PatientProgress: the affected arm of patient " + std::to_string(e->usuarioActual.idUser)
            + " could not be stored; the choice holds until the screen closes");
    }
    // The mark is kept twice, here for the buttons and in the history for the calculation; both
    // must change before showAffectedArm() reads them.
    m_marked = brazo;
    m_history.markArm(brazo);
    showAffectedArm();
    // Charts and arm values do not depend on the mark, so just the asymmetry is rewritten. Pages
    // not yet built have no cards here and pick up the new mark from m_history when they are
    // built.
    for (int id = 0; id < 6; ++id) {
        auto measures = PatientHistory::measuresOf(id);
        for (size_t k = 0; k < m_cards[id].size() && k < measures.size(); ++k)
            m_cards[id][k].fillAsymmetry(m_history, measures[k], m_texts);
    }
}

void PatientProgress::bAtras()
{
    engine().loadScene(m_origin);
}

void PatientProgress::bExportHistory()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e)
        return;
    std::string const folder = engine().services().dataFolder() + "/Reports_Excel";
    auto path = HistoryWorkbook::write(
        folder, e->usuarioActual.nombre, m_history, m_texts.P, m_texts.T, e->sNombreEjercicios);
    // Set on success as well as on failure, so the notice of an earlier failed export goes away
    // once one succeeds.
    if (exportFailure)
        exportFailure->setActive(!path);
    if (!path)
        return;
    if (savedPath) {
        savedPath->setText(Text::piece(m_texts.P, 16) + *path);
        savedPath->object().setActive(true);
    }
}
