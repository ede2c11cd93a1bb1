/*
 * Lays out the widgets of one measure and fills them from the patient's history. build() makes the
 * panel with placeholder texts and keeps pointers to the widgets whose content changes. fill()
 * then writes the caption, the chart and the table and ends with fillAsymmetry(), which can also
 * run alone when the affected arm changes. build() must come first, as the other two use the
 * pointers without testing them. The arm index 0 or 1 picks the cell column, the series colour and
 * the dictionary piece 8 or 9 alike.
 */
#include "reports/ProgressCard.h"

#include "platform/services/Text.h"
#include "platform/ui/Chart.h"
#include "platform/ui/LineChart.h"
#include "platform/ui/Ui.h"
#include "reports/MeasureCaption.h"
#include "reports/ProgressNumbers.h"

using namespace Platform;

namespace {

// The series colours: the left arm in the house pink, the right one in its dark purple.
constexpr int armColor[2] = { 0, 1 };

} // namespace

ProgressCard ProgressCard::build(Object& parent, int id, int k, float width, Texts const& texts)
{
    ProgressCard card;
    // The suffix tells the cards of different exercises and measures apart: exercise 2, measure 0
    // gives "card[2][0]".
    std::string const at = "[" + std::to_string(id) + "][" + std::to_string(k) + "]";
    auto& root = Ui::panel(parent, "card" + at, { { 0, 1 }, { 0, 1 }, { 0, 0 }, { width, height }, { 0, 1 } },
        Theme::surface(), Theme::radius);
    root.get<Panel>()->setBorder(Theme::border(), 2);
    card.root = &root;

    // The x positions here are centres, hence the half widths: 940 wide about 24 + 470 runs from
    // 24 to 964.
    auto& caption = *Ui::label(root, "caption" + at, Rect::anchored(0, 1, 24 + 470, -34, 940, 48), "",
        Theme::textBody, Theme::text(), Label::Align::Left)
                         .get<Label>();
    caption.setBold(true);
    caption.setElide(true);
    card.caption = &caption;

    // The chart takes what the table leaves. A card 1500 wide has a chart of 940, from 20 to 960,
    // and the table starts at x0 = 980.
    float const chartWidth = width - 560;
    auto& plot
        = root.addChild("chart" + at, Rect::anchored(0, 0, 20 + chartWidth / 2, 14 + 145, chartWidth, 290));
    card.chart = &plot.add<LineChart>();

    // The table beside the chart: a caption row with the arms, then the four rows, and
    // under a rule the asymmetry with how it is worked out.
    float const x0 = width - 520;
    float const labelWidth = 190, columnWidth = 150, rowHeight = 36;
    // Column -1 is the row caption, 0 and 1 are the arms. With x0 = 980 the captions are centred
    // at 1075 and the arm columns at 1245 and 1395.
    auto cell = [&](std::string name, float y, int column, std::string text, float size, Color color,
                    bool bold, Label::Align align) -> Label& {
        float x = column < 0 ? x0 + labelWidth / 2 : x0 + labelWidth + columnWidth * (column + 0.5f);
        float w = column < 0 ? labelWidth : columnWidth;
        auto& l = *Ui::label(root, std::move(name), Rect::anchored(0, 1, x, y, w, rowHeight), std::move(text),
            size, color, align)
                       .get<Label>();
        l.setBold(bold);
        l.setElide(true);
        return l;
    };
    // The step of 36 equals rowHeight, so change both together. Row 0 holds the arm names at -70;
    // row 4 is centred at -214 and ends at -232, just above the rule at -238.
    auto rowY = [](int r) { return -70.f - 36.f * r; };
    for (int arm = 0; arm < 2; ++arm)
        cell("arm" + at + "[" + std::to_string(arm) + "]", rowY(0), arm, Text::piece(texts.P, 8 + arm),
            Theme::textSmall, Chart::paletteColor(armColor[arm]), true, Label::Align::Right);
    // This order ties three things together: the rows of `cells`, the values fill() writes to them
    // and the dictionary pieces 4 to 7.
    char const* const rows[4] = { "first", "latest", "change", "changePercent" };
    for (int r = 0; r < 4; ++r) {
        cell(std::string("rowCaption") + at + "[" + std::to_string(r) + "]", rowY(r + 1), -1,
            Text::piece(texts.P, 4 + r), Theme::textSmall, Theme::textMuted(), false, Label::Align::Left);
        for (int arm = 0; arm < 2; ++arm)
            card.cells[r][arm] = &cell(rows[r] + at + "[" + std::to_string(arm) + "]", rowY(r + 1), arm, "-",
                Theme::textSmall, Theme::text(), true, Label::Align::Right);
    }
    Ui::panel(root, "rule" + at, Rect::anchored(0, 1, x0 + 250, -238, 500, 2), Theme::border(), 0);
    cell("asymmetryCaption" + at, -272, -1, Text::piece(texts.P, 10), Theme::textBody, Theme::text(), true,
        Label::Align::Left);
    // One value for both arms, so it spans the two arm columns and ends at the same right edge as
    // they do.
    auto& value = *Ui::label(root, "asymmetry" + at,
        Rect::anchored(0, 1, x0 + labelWidth + columnWidth, -272, 2 * columnWidth, 44), "-", Theme::textBody,
        Theme::text(), Label::Align::Right)
                       .get<Label>();
    value.setBold(true);
    value.setElide(true);
    card.asymmetry = &value;
    auto& note = *Ui::label(root, "asymmetryNote" + at, Rect::anchored(0, 1, x0 + 250, -336, 500, 74), "",
        Theme::textSmall, Theme::textMuted(), Label::Align::Left)
                      .get<Label>();
    card.asymmetryNote = &note;
    return card;
}

// Can be called again on the same card; it replaces what was there.
void ProgressCard::fill(PatientHistory const& history, PatientHistory::Measure const& m, Texts const& texts)
{
    caption->setText(MeasureCaption::withNote(m, texts.T, Text::piece(texts.P, 11)));
    // Without this, a second fill would add two more series to the old ones.
    chart->series.clear();
    for (int arm = 0; arm < 2; ++arm) {
        DatedSeries s;
        s.name = Text::piece(texts.P, 8 + arm);
        s.colorIndex = armColor[arm];
        // The date is read without a test, so this relies on points() giving sessions that have
        // one.
        for (auto const& p : history.points(m, arm))
            s.points.push_back({ *history.sessions()[p.session].when, p.value });
        chart->series.push_back(std::move(s));
        auto summary = history.summary(m, arm);
        cells[0][arm]->setText(ProgressNumbers::value(summary.first, m));
        cells[1][arm]->setText(ProgressNumbers::value(summary.latest, m));
        cells[2][arm]->setText(ProgressNumbers::change(summary.change, m));
        cells[3][arm]->setText(ProgressNumbers::percent(summary.changePercent));
    }
    chart->valueAxisTitle = MeasureCaption::unitOf(m, texts.T);
    chart->emptyText = Text::piece(texts.P, 18);
    // The series and texts are plain fields of the chart, so the redraw comes after the last of
    // them is set.
    chart->redraw();
    fillAsymmetry(history, m, texts);
}

void ProgressCard::fillAsymmetry(
    PatientHistory const& history, PatientHistory::Measure const& m, Texts const& texts)
{
    // An asymmetry that cannot be given shows as "-", through ProgressNumbers::percent().
    asymmetry->setText(ProgressNumbers::percent(history.asymmetry(m)));
    int const affected = history.affectedArm();
    std::string note = Text::piece(texts.P, 27);
    // The arm is named when one is known: for arm 0 the note goes on with piece 12, a colon and
    // piece 8.
    if (affected >= 0)
        note += " · " + Text::piece(texts.P, 12) + ": " + Text::piece(texts.P, 8 + affected);
    asymmetryNote->setText(note);
}
