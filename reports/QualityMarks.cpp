/*
 * Turns the quality stored with each repetition into warning text through RunWarnings, and draws
 * such texts as rows in a container. An empty text means no warning throughout. The two fill
 * functions share the row builder and the counting line, and differ in how they choose a row's
 * height. Both empty the container first, so it must hold nothing but these rows.
 */
#include "reports/QualityMarks.h"

#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "reports/RunWarnings.h"

using namespace Platform;

std::vector<std::string> QualityMarks::lines(std::vector<SessionTouches::Run> const& runs, int firstId,
    int lastId, std::vector<std::string> const& Q, std::string const& repetition,
    std::optional<std::array<std::string, 6>> const& names)
{
    std::vector<std::string> found;
    for (auto const& r : runs) {
        // Both ends of the range are included, and a run without stored quality is skipped rather
        // than reported.
        if (r.idEjercicio < firstId || r.idEjercicio > lastId || !r.quality)
            continue;
        std::string const why = RunWarnings::line(r.idEjercicio, *r.quality, Q);
        if (why.empty())
            continue;
        std::string const which = repetition + " " + std::to_string(r.repeticion) + ": " + why;
        // The name is used only for an id from 0 to 5, the bounds of the array; with another id
        // the line goes without it.
        found.push_back(names && r.idEjercicio >= 0 && r.idEjercicio < 6
                ? (*names)[r.idEjercicio] + ", " + which
                : which);
    }
    return found;
}

// The result has one entry for each row of `filas`, at the same index, on every path. Callers can
// therefore index it by row even when the database gives nothing.
std::vector<std::string> QualityMarks::savedReasons(int id, std::vector<Ejercicio> const& filas)
{
    std::vector<std::string> reasons(filas.size());
    auto* e = EstadoJuego::estadoJuego;
    if (!e || !e->acceso)
        return reasons;
    auto quality = e->acceso->selectRunQuality(e->usuarioActual.idSesion);
    if (!quality) {
        Log::line("QualityMarks: the quality of the saved repetitions cannot be read; no warning is shown");
        return reasons;
    }
    auto const Q = Text::split(e->sCalidadDatos, ';');
    for (std::size_t i = 0; i < filas.size(); ++i) {
        // Quality is looked up by the row's rowid; a row without an entry keeps its empty reason.
        if (auto found = quality->find(filas[i].rowid); found != quality->end())
            reasons[i] = RunWarnings::line(id, found->second, Q);
    }
    return reasons;
}

void QualityMarks::showPending(Object& container, int id)
{
    auto* e = EstadoJuego::estadoJuego;
    auto* datos = container.engine().findComponent<DatosQueGuardar>("Datos");
    std::vector<std::string> found;
    // Without a started recorder the list stays empty, and fill() then clears and hides the
    // container, so an earlier warning does not linger.
    if (e && datos && datos->touchRecorder().started()) {
        auto why
            = RunWarnings::line(id, datos->touchRecorder().log().quality, Text::split(e->sCalidadDatos, ';'));
        if (!why.empty())
            found.push_back(std::move(why));
    }
    // The row height is the container's whole height, which makes room for one row. There is at
    // most one line, so the words for further lines are not needed.
    fill(container, "Nueva", found, {}, container.rect().size.y, Theme::textSmall);
}

Object& QualityMarks::mark(Object& parent, std::string name, float side, float textSize)
{
    // A corner radius of half the side makes the square panel a disc, and the offset of half a
    // side puts its left edge on the parent's.
    auto& marca = Ui::panel(parent, std::move(name), Rect::anchored(0, 0.5f, side / 2, 0, side, side),
        Theme::warning(), side / 2);
    // The sign may stand out of a small mark by its line's leading, never be cut.
    Ui::label(marca, "", { { 0, 0 }, { 1, 1 }, { 0, 0 }, { 0, 10 }, { 0.5f, 0.5f } }, "!",
        std::max(textSize, Theme::textMinimum), Theme::onPrimary())
        .get<Label>()
        ->setBold(true);
    return marca;
}

namespace {

// One row of a list of warnings, `height` high with its top `top` below the container's:
// the mark, and the line beside it.
void addRow(Object& container, std::string const& at, std::string const& text, float top, float height,
    float textSize, bool elide)
{
    auto& fila
        = container.addChild("calidad" + at, { { 0, 1 }, { 1, 1 }, { 0, -top }, { 0, height }, { 0.5f, 1 } });
    // The mark shrinks in a low row: text of size 20 asks for 25, but a row 30 high allows 22. The
    // text then starts 12 after the mark and runs to the row's right edge.
    float const side = std::min(height - 8, QualityMarks::markSide(textSize));
    QualityMarks::mark(fila, "marcaCalidad" + at, side, textSize);
    auto& texto = *Ui::label(fila, "calidadTexto" + at,
        { { 0, 0 }, { 1, 1 }, { (side + 12) / 2, 0 }, { -(side + 12), 0 }, { 0.5f, 0.5f } }, text, textSize,
        Theme::text(), Label::Align::Left)
                       .get<Label>();
    texto.setElide(elide);
}

void clear(Object& container)
{
    for (auto const& child : container.children())
        container.engine().destroy(*child);
}

std::string moreLine(std::string const& moreWords, std::size_t count, std::size_t shown)
{
    return Text::replaceAll(moreWords, "{0}", Numbers::formatInt(static_cast<long long>(count - shown)));
}

} // namespace

void QualityMarks::fill(Object& container, std::string const& index, std::vector<std::string> const& lines,
    std::string const& moreWords, float rowHeight, float textSize)
{
    clear(container);
    container.setActive(!lines.empty());
    // Only whole rows count, and at least one. With a height of 200 and rows of 48 there is room
    // for 4; of 7 lines, 3 are shown and the fourth row says 4 more.
    int const room = std::max(1, static_cast<int>(container.rect().size.y / rowHeight));
    bool const cut = static_cast<int>(lines.size()) > room;
    int const shown = cut ? room - 1 : static_cast<int>(lines.size());
    // A row lower than 2.2 times the text size is treated as a single line and elided: at size 20,
    // that is below 44.
    bool const elide = rowHeight < 2.2f * textSize;
    auto row = [&](int k, std::string const& text) {
        addRow(container, index + "[" + std::to_string(k) + "]", text, rowHeight * static_cast<float>(k),
            rowHeight, textSize, elide);
    };
    for (int k = 0; k < shown; ++k)
        row(k, lines[static_cast<std::size_t>(k)]);
    if (cut)
        row(shown, moreLine(moreWords, lines.size(), static_cast<std::size_t>(shown)));
}

float QualityMarks::fillWrapped(Object& container, std::string const& index,
    std::vector<std::string> const& lines, std::string const& moreWords, float textSize, float maxHeight)
{
    clear(container);
    container.setActive(!lines.empty());
    // Must match the room addRow() leaves beside the mark, or the measured heights would not fit
    // the wrapped text.
    float const textWidth = container.rect().size.x - markSide(textSize) - 12;
    float const gap = 6;
    auto heightOf
        = [&](std::string const& text) { return Label::heightFor(text, textWidth, textSize) + gap; };
    // As many whole lines as fit, keeping the room of the row that counts the rest.
    std::vector<float> heights;
    float used = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float const h = heightOf(lines[k]);
        // The room for the counting row is reserved unless this is the last line. With lines of
        // 40, a counting row of 30 and a maximum of 100, the second of three fails (40 + 40 + 30),
        // so one line is shown and two are counted; a maximum of 120 holds all three.
        float const rest = k + 1 < lines.size() ? heightOf(moreLine(moreWords, lines.size(), k + 1)) : 0;
        if (used + h + rest > maxHeight)
            break;
        heights.push_back(h);
        used += h;
    }
    for (std::size_t k = 0; k < heights.size(); ++k) {
        float top = 0;
        for (std::size_t j = 0; j < k; ++j)
            top += heights[j];
        addRow(container, index + "[" + std::to_string(k) + "]", lines[k], top, heights[k], textSize, false);
    }
    // When not even the first line fitted, this is the only row and it counts all the lines.
    if (heights.size() < lines.size()) {
        std::string const rest = moreLine(moreWords, lines.size(), heights.size());
        float const h = heightOf(rest);
        addRow(container, index + "[" + std::to_string(heights.size()) + "]", rest, used, h, textSize, false);
        used += h;
    }
    return used;
}
