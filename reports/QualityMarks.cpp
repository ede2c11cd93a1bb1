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
        if (r.idEjercicio < firstId || r.idEjercicio > lastId || !r.quality)
            continue;
        std::string const why = RunWarnings::line(r.idEjercicio, *r.quality, Q);
        if (why.empty())
            continue;
        std::string const which = repetition + " " + std::to_string(r.repeticion) + ": " + why;
        found.push_back(names && r.idEjercicio >= 0 && r.idEjercicio < 6
                ? (*names)[r.idEjercicio] + ", " + which
                : which);
    }
    return found;
}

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
    if (e && datos && datos->touchRecorder().started()) {
        auto why
            = RunWarnings::line(id, datos->touchRecorder().log().quality, Text::split(e->sCalidadDatos, ';'));
        if (!why.empty())
            found.push_back(std::move(why));
    }
    fill(container, "Nueva", found, {}, container.rect().size.y, Theme::textSmall);
}

Object& QualityMarks::mark(Object& parent, std::string name, float side, float textSize)
{
    auto& marca = Ui::panel(parent, std::move(name), Rect::anchored(0, 0.5f, side / 2, 0, side, side),
        Theme::warning(), side / 2);
    // The sign may stand out of a small mark by its line's leading, never be cut.
    Ui::label(marca, "", { { 0, 0 }, { 1, 1 }, { 0, 0 }, { 0, 10 }, { 0.5f, 0.5f } }, "!",
        std::max(textSize, Theme::textMinimum), Theme::onPrimary())
        .get<Label>()
        ->setBold(true);
    return marca;
}

void QualityMarks::fill(Object& container, std::string const& index, std::vector<std::string> const& lines,
    std::string const& moreWords, float rowHeight, float textSize)
{
    for (auto const& child : container.children())
        container.engine().destroy(*child);
    container.setActive(!lines.empty());
    int const room = std::max(1, static_cast<int>(container.rect().size.y / rowHeight));
    bool const cut = static_cast<int>(lines.size()) > room;
    int const shown = cut ? room - 1 : static_cast<int>(lines.size());
    auto row = [&](int k, std::string const& text) {
        std::string const at = index + "[" + std::to_string(k) + "]";
        auto& fila = container.addChild("calidad" + at,
            { { 0, 1 }, { 1, 1 }, { 0, -rowHeight * static_cast<float>(k) }, { 0, rowHeight }, { 0.5f, 1 } });
        float const side = std::min(rowHeight - 8, textSize * 1.25f);
        mark(fila, "marcaCalidad" + at, side, textSize);
        auto& texto = *Ui::label(fila, "calidadTexto" + at,
            { { 0, 0 }, { 1, 1 }, { (side + 12) / 2, 0 }, { -(side + 12), 0 }, { 0.5f, 0.5f } }, text,
            textSize, Theme::text(), Label::Align::Left)
                           .get<Label>();
        texto.setElide(rowHeight < 2.2f * textSize);
    };
    for (int k = 0; k < shown; ++k)
        row(k, lines[static_cast<std::size_t>(k)]);
    if (cut)
        row(shown,
            Text::replaceAll(
                moreWords, "{0}", Numbers::formatInt(static_cast<long long>(lines.size()) - shown)));
}
