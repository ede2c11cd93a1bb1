// The hub's tables: the means of the saved repetitions, the pending repetition's row, the
// caption bars, the saved repetitions one by one and the chart.
#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Theme.h"
#include "reports/LecturaResultados.h"
#include "reports/QualityMarks.h"
#include "reports/ResultsBlock.h"
#include "reports/ResultsTable.h"
#include "reports/SavedRunsList.h"
#include "reports/sResultadosEntreEjercicios.h"
#include "screens/SessionNavigation.h"

#include <algorithm>

using namespace Platform;

namespace {

// What the hub adds to an exercise's results table: the captions of the pending
// repetition's table, the single series name when the rows carry none, the caption bars'
// column count and anchored positions.
struct Disposicion {
    // Indices into the split text list, one per caption label of the pending table; -1 leaves that
    // caption blank.
    std::array<int, 3> cabeceraRep;
    // Read only when the exercise's table has no row labels (primeraEtiqueta below 0), to name the
    // chart's one series.
    int serieUnica;
    int columnas;
    Vec2 a1, a2;
};

// Indexed by exercise id, 0 to 5, like numberResults, so the two must keep the same order and
// length. Exercise 2, for example, leaves its first pending caption blank, takes texts 8 and 9 for
// the others, and has bars sized for 3 columns.
constexpr Disposicion disposiciones[6] = {
    { { 6, -1, -1 }, 6, 1, { -55, -20 }, { -51.49998f, -50 } },
    { { -1, 7, -1 }, -1, 2, { -100, -20 }, { -96.74999f, -50 } },
    { { -1, 8, 9 }, -1, 3, { -155, -20 }, { -142, -50 } },
    { { 10, 11, -1 }, 11, 2, { -100, -20 }, { -96.74999f, -50 } },
    { { -1, 12, -1 }, -1, 2, { -100, -20 }, { -96.74999f, -50 } },
    { { 13, 14, -1 }, 13, 2, { -100, -20 }, { -96.74999f, -50 } },
};

Disposicion const* disposicion(int id)
{
    return id >= 0 && id < 6 ? &disposiciones[id] : nullptr;
}

// A column that the row does not have, or a negative index, is skipped silently, so a table can
// leave a column out.
void escribir(Object& fila, int columna, std::string texto)
{
    if (auto* l = sResultadosEntreEjercicios::columna(fila, columna))
        l->setText(std::move(texto));
}

} // namespace

void sResultadosEntreEjercicios::SetPanel(bool lastRepetition, int id)
{
    auto t = textos();
    auto* estado = EstadoJuego::estadoJuego;
    if (title)
        title->setText(estado ? Text::part(estado->sNombreEjercicios, ';', id) : std::string());
    // panels and dataSeriesStrings are renewed together before any values are written: SetGrapgic
    // takes the number of series from the first and their names from the second.
    panels = CreatePanel(id, lastRepetition);
    dataSeriesStrings.clear();

    // ResultsTable::de has to return a table for every id that disposiciones covers, because tabla
    // is read below on the strength of d alone.
    auto const* tabla = ResultsTable::de(id);
    if (auto const* d = disposicion(id)) {
        for (int k = 0; k < 4; ++k)
            headerText[k]->setText(pieza(t, tabla->cabecera[k]));
        for (int k = 0; k < 3; ++k)
            headerRepText[k]->setText(
                d->cabeceraRep[k] < 0 ? "" : GetFixedMeanString(pieza(t, d->cabeceraRep[k])));
        int filas = numberResults[id];
        if (tabla->primeraEtiqueta >= 0) {
            SetPanelProperties(panels, tabla->primeraEtiqueta, filas, t);
            for (int j = 0; j < filas; ++j)
                dataSeriesStrings.push_back(pieza(t, tabla->primeraEtiqueta + j));
        } else {
            dataSeriesStrings.push_back(GetFixedMeanString(pieza(t, d->serieUnica)));
        }
        // Set before SetHeaderProperties, which lays out the bars from it, and before
        // pintarGuardadas, which places the saved list below them.
        alturaBarra = alturaCabeceraDe(id);
        SetHeaderProperties(d->columnas, d->a1, d->a2);
    }

    // The labels take consecutive texts from 27 on, so t_text[2] gets text 29, the same one
    // mostrarGuardando puts back after a write. Any special message in these labels must be set
    // after SetPanel.
    for (size_t i = 0; i < t_text.size(); ++i) {
        if (t_text[i])
            t_text[i]->setText(pieza(t, 27 + static_cast<int>(i)));
    }
    // UpdateLastRep runs after this and disables every scene button, so for a pending repetition
    // its result wins over what is enabled here.
    CheckNextButton(id);
    if (lastRepetition)
        UpdateLastRep(panels, id);
    else
        ActualizarResultados(panels, id);
}

std::vector<Object*> sResultadosEntreEjercicios::CreatePanel(int idExercise, bool last)
{
    std::vector<Object*> filas;
    Object* contenedor = last ? VariablesPanelRep : VariablesPanel;
    if (!contenedor || !rowTemplate)
        return filas;
    // The rows of an earlier build go at the end of this frame; until then they are
    // neither drawn nor found.
    for (auto const& child : contenedor->children())
        engine().destroy(*child);
    int n = LecturaResultados::variables(idExercise);
    for (int i = 0; i < n; ++i) {
        std::string indice = "[" + std::to_string(i) + "]";
        Object& fila = rowTemplate(
            *contenedor, (last ? "filaRep" : "fila") + indice, (last ? "ultima" : "media") + indice);
        Rect r = fila.rect();
        // Each row goes 30 table units, or 60 canvas units, below the one before: row 2 sits 120
        // under the template's position.
        r.position.y -= 30 * unidadTabla * i;
        fila.setRect(r);
        if (auto* fondo = fila.get<Panel>(); fondo && i % 2 == 1)
            fondo->setFill(Theme::background());
        filas.push_back(&fila);
    }
    return filas;
}

void sResultadosEntreEjercicios::SetPanelProperties(
    std::vector<Object*> const& panel, int index, int panelCount, std::vector<std::string> const& t)
{
    ResultsBlock::ponerEtiquetas(panel, index, panelCount, t, unidadTabla);
}

void sResultadosEntreEjercicios::SetHeaderProperties(int c, Vec2 a1, Vec2 a2)
{
    float const u = unidadTabla;
    // The means bar has one column more than the pending one, for the repetition count. With c = 2
    // the widths are 4 * 12.5 + 3 * 78 + 9 = 293 and 3 * 12.5 + 2 * 78 + 9 = 202.5 table units.
    float const anchoMedias = (c + 2) * 12.5f + (c + 1) * 78.f + 9.f;
    float const anchoRep = (c + 1) * 12.5f + c * 78.f + 9.f;
    // Half of the 9 extra units in both widths. Moving the centre left by it keeps the right edge
    // in place, so the whole extra width falls on the left.
    Vec2 const margen { 4.5f, 0 };
    // The rows lie under their caption bar, as wide as it, so that every column meets
    // its caption.
    // The bar's top stays where a bar of one line had it; it grows downwards.
    float const h = alturaBarra;
    // The bar's top is a.y + 15 whatever its height. With a.y = -20 the top is at -5; a bar of 60
    // has its centre at -35 and its rows start at -65, while a bar of 40 has them at -25 and -45,
    // all in table units.
    auto colocar = [u, h](Object* barra, Object* filas, float ancho, Vec2 a) {
        if (barra)
            barra->setRect(Rect::anchored(0.5f, 1, a.x * u, (a.y + 15 - h / 2) * u, ancho * u, h * u));
        if (filas)
            filas->setRect({ { 0.5f, 1 }, { 0.5f, 1 }, { a.x * u, (a.y + 15 - h) * u },
                { ancho * u, 150 * u }, { 0.5f, 1 } });
    };
    colocar(HeaderPanel, VariablesPanel, anchoMedias, a1 - margen);
    colocar(HeaderRepPanel, VariablesPanelRep, anchoRep, a2 - margen);
}

std::string sResultadosEntreEjercicios::GetFixedMeanString(std::string const& str)
{
    // Only one of the two words is removed, the English one if present, and the new first letter
    // is then capitalized: "Mean speed" becomes "Speed". A text with neither word just gets its
    // capital.
    std::string s = str.find("Mean ") != std::string::npos ? Text::replaceAll(str, "Mean ", "")
                                                           : Text::replaceAll(str, "Media ", "");
    return Text::capitalizeFirst(s);
}

// The reference is to m_filas itself, so a call for another id, or the first one after
// olvidarFilas, replaces the rows under a caller that still holds it.
std::vector<Ejercicio> const& sResultadosEntreEjercicios::filasGuardadas(int id)
{
    if (m_filasLeidas && m_idFilas == id)
        return m_filas;
    auto* estado = EstadoJuego::estadoJuego;
    m_filas = estado && estado->acceso && id >= 0
        ? estado->acceso->selectEjercicio(estado->usuarioActual.idSesion, id)
        : std::vector<Ejercicio> {};
    m_idFilas = id;
    // An empty result is kept like any other, so a database that opens later goes unnoticed until
    // olvidarFilas or a change of id. That is why start() calls ensureDatabase before building
    // anything.
    m_filasLeidas = true;
    return m_filas;
}

void sResultadosEntreEjercicios::ActualizarResultados(std::vector<Object*> const& rows, int id)
{
    auto const& filas = filasGuardadas(id);
    if (auto const* d = ResultsTable::de(id)) {
        bool const dos = LecturaResultados::dosValores(id);
        auto m = LecturaResultados::medias(filas, id);
        for (size_t i = 0; i < rows.size() && i < m.repeticiones.size(); ++i) {
            Object& fila = *rows[i];
            escribir(fila, d->colPrimero, LecturaResultados::mostrar(m.primero[i], id, false, true));
            if (dos)
                escribir(fila, d->colSegundo, LecturaResultados::mostrar(m.segundo[i], id, true, true));
            escribir(fila, d->colReps, Numbers::formatInt(m.repeticiones[i]));
        }
        if (!filas.empty())
            CheckNextButton(id);
    }
    SetGrapgic(filas);
    pintarGuardadas();
}

void sResultadosEntreEjercicios::pintarGuardadas()
{
    if (!listaGuardadas)
        return;
    // Under the caption bar and the means rows, 60 units each, down to the card's foot.
    float const arriba = 150 + (alturaBarra - 30) * unidadTabla
        + 30 * unidadTabla * LecturaResultados::variables(idEjercicio) + 24;
    // With a bar of 60 and four variables, arriba is 150 + 60 + 240 + 24 = 474, which leaves 712 -
    // 474 = 238 for the list. The maximum keeps it at least altoFila high when the means rows take
    // up the room.
    float const alto = std::max(SavedRunsList::altoFila, 736 - 24 - arriba);
    listaGuardadas->object().setRect(Rect::anchored(0.5f, 1, 0, -arriba - alto / 2, 784, alto));
    auto const& filas = filasGuardadas(idEjercicio);
    SavedRunsList::mostrar(
        *listaGuardadas, filas, idEjercicio, textos(), m_borrable,
        [w = weak<sResultadosEntreEjercicios>()](int i) {
            // The weak handle lets a tap that arrives after the hub is gone do nothing. The index
            // i is the position in filasGuardadas, which PreguntarBorrarRepeticion looks up again
            // and checks against its range.
            if (auto* h = w.get())
                h->PreguntarBorrarRepeticion(i);
        },
        QualityMarks::savedReasons(idEjercicio, filas));
}

void sResultadosEntreEjercicios::UpdateLastRep(std::vector<Object*> const& rows, int id)
{
    auto* datos = engine().findComponent<DatosQueGuardar>("Datos");
    auto pendiente = datos ? datos->GetLastTask(id) : std::nullopt;
    auto const* d = ResultsTable::de(id);
    if (pendiente && d) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // Row i stands for variable i, the order in which CreatePanel made the rows.
            int v = static_cast<int>(i);
            // A finger or figure the run did not test shows "-", never a 0 that reads as
            // "could not do it".
            bool const medida = LecturaResultados::repeticiones(*pendiente, id, v) > 0;
            auto primero = medida ? LecturaResultados::primerValor(*pendiente, id, v) : std::nullopt;
            escribir(*rows[i], d->colPrimero, LecturaResultados::mostrar(primero, id, false, false));
            if (LecturaResultados::dosValores(id)) {
                auto segundo = medida ? LecturaResultados::segundoValor(*pendiente, id, v) : std::nullopt;
                escribir(*rows[i], d->colSegundo, LecturaResultados::mostrar(segundo, id, true, false));
            }
        }
    }
    // Runs even when there was nothing to write. It also repaints the saved list if its rows could
    // still be deleted.
    ToggleButtons(false);
}

void sResultadosEntreEjercicios::SetGrapgic(std::vector<Ejercicio> const& R)
{
    if (!chartData)
        return;
    chartData->clear();
    int const n = static_cast<int>(panels.size());
    int ventana = 5;
    // Four or more series need a second legend row, and the chart then shows the latest 3
    // repetitions instead of 5.
    if (n >= 4) {
        chartData->setLegendRows(2);
        ventana = 3;
    } else {
        chartData->setLegendRows(1);
    }
    auto& series = chartData->data.series;
    for (int j = 0; j < n; ++j)
        series.push_back(
            { j < static_cast<int>(dataSeriesStrings.size()) ? dataSeriesStrings[j] : "", true, -1, {} });

    std::string const palabra = pieza(textos(), 39);
    int const total = static_cast<int>(R.size());
    // Starts at the last ventana rows, or at 0 when there are fewer: 7 saved with a window of 5
    // plots k = 2 to 6, labelled 3 to 7. These are the numbers the deleting question uses too.
    for (int k = std::max(0, total - ventana); k < total; ++k) {
        chartData->data.categories.push_back(palabra + " " + std::to_string(k + 1));
        // A variable without a value is plotted as 0, so that every series has exactly one value
        // per category.
        for (int j = 0; j < n; ++j)
            series[j].values.push_back(LecturaResultados::valorGrafico(R[k], idEjercicio, j).value_or(0.f));
    }
    if (R.empty()) {
        // Even the empty chart gets one blank category and one hidden value per series, keeping
        // the lengths matched for redraw().
        chartData->data.categories.push_back(" ");
        for (auto& s : series) {
            s.values.push_back(0);
            s.shown = false;
        }
    }
    // Without a saved repetition there is nothing to plot: the note says so instead.
    chartData->object().setActive(!R.empty());
    if (graficoVacio)
        graficoVacio->setActive(R.empty());
    chartData->redraw();
}

Label* sResultadosEntreEjercicios::columna(Object& fila, int k)
{
    if (k < 0)
        return nullptr;
    int i = 0;
    for (auto const& child : fila.children()) {
        if (auto* l = child->get<Label>()) {
            // Only children that carry a Label are counted, so other objects in the row do not
            // shift the column numbers. The order of the labels in the row template therefore
            // decides which column each one is.
            if (i++ == k)
                return l;
        }
    }
    return nullptr;
}
