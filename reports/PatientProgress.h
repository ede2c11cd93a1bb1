#pragma once

#include "platform/engine/Component.h"
#include "reports/PatientHistory.h"
#include "reports/ProgressCard.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Label;
class Object;
class ScrollList;
} // namespace Platform

// The progress screen "PatientProgress": the current patient's course across sessions,
// one tab per exercise, and on each a card per value that the session results show, with
// a chart of its per-session values for both arms and their first, latest and change, and
// the asymmetry between the arms. Reached from the session results and the patient list,
// and left back to where it came from. The scene is built by ProgressScene.
//
// Names for scripts: "tabs[id]" the tab buttons, "pages[id]" the pages, the cards as
// ProgressCard names them, "brazoAfectado[i]" the affected-arm choice (0 automatic, 1
// left, 2 right), "affectedArm" the line that says which arm is the affected one,
// "patientLine", "savedPath", "exportFailure", and the buttons "bAtras" and
// "bExportHistory".
class PatientProgress : public Platform::Component {
public:
    PatientProgress();
    void start() override;
    void update(float dt) override;

    void ChangePanel(int idEjercicio);
    // -1 the automatic choice (the arm assessed more often), 0 left, 1 right.
    void MarcarBrazoAfectado(int arm);
    void bAtras();
    void bExportHistory();

    PatientHistory const& history() const { return m_history; }
    int tabShown() const { return m_shown; }
    // Where the way back leads.
    std::string const& origin() const { return m_origin; }

    Platform::Label* title { nullptr };
    Platform::Label* patientLine { nullptr };
    Platform::Label* affectedLine { nullptr };
    std::array<Platform::Button*, 6> tabs {};
    std::array<Platform::Object*, 6> pages {};
    Platform::Object* tabMark { nullptr };
    std::array<Platform::Button*, 3> armButtons {};
    Platform::Label* savedPath { nullptr };
    Platform::Object* exportFailure { nullptr };
    float cardWidth { 1500 };
    // Labels that show a piece of the dictionary entry "Progreso", with its place.
    std::vector<std::pair<Platform::Label*, int>> captions;

private:
    void readHistory();
    void showAffectedArm();
    void buildPage(int idEjercicio);
    // After the first frame, the other tabs are built and their charts painted, a piece a
    // frame, so that a tab shows at once when it is chosen.
    Platform::Routine prepareTabs();

    PatientHistory m_history;
    ProgressCard::Texts m_texts;
    std::array<std::vector<ProgressCard>, 6> m_cards;
    std::array<bool, 6> m_built {};
    // A tab was built for showing since the preparation's last step.
    bool m_tabChosen { false };
    int m_shown { -1 };
    std::string m_origin { "S2buscarUsuario" };
    std::string m_marked;
};
