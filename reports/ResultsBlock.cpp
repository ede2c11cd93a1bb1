/*
 * Fills one exercise's block on the results screen: caption row, rows of variables, their labels
 * and their figures. ResultsTable::de(id) gives the text index of each caption and the columns for
 * values and repetitions. The rows returned by crearFilas are what ponerEtiquetas and ponerMedias
 * write into, so it has to run before them. Nothing is kept between calls; the block lives in the
 * scene's objects.
 */
#include "reports/ResultsBlock.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Theme.h"
#include "reports/ResultsTable.h"
#include "reports/SResultados.h"
#include "reports/sResultadosEntreEjercicios.h"

using namespace Platform;

namespace {

// The caption rows' widths in layout units, before the 12.5 added to every width.
constexpr Vec2 tamanosCabecera[6]
    = { { 180, 0 }, { 270, 0 }, { 360, 0 }, { 270, 0 }, { 270, 0 }, { 270, 0 } };

// An index outside the split text, negative or past its end, gives an empty string, so a short
// dictionary entry leaves a blank caption.
std::string pieza(std::vector<std::string> const& t, int k)
{
    return k >= 0 && k < static_cast<int>(t.size()) ? t[k] : std::string();
}

// A row without a label in that column is left as it is.
void escribir(Object& fila, int columna, std::string texto)
{
    if (auto* l = sResultadosEntreEjercicios::columna(fila, columna))
        l->setText(std::move(texto));
}

} // namespace

float ResultsBlock::prepararCabecera(Object& headerPanel, std::array<Label*, 4>& headers, int id,
    std::vector<std::string> const& T, std::string const& nombreEjercicio, float unidad)
{
    auto const* tabla = ResultsTable::de(id);
    if (!tabla || headerPanel.children().empty() || headerPanel.children().front()->children().empty()) {
        Log::line("ResultsBlock: the block of exercise " + std::to_string(id) + " has no caption row");
        return 0;
    }
    Object& fila = *headerPanel.children().front()->children().front();
    auto const& hijos = fila.children();
    int const c = static_cast<int>(hijos.size());
    // Cleared first, so that a row with fewer captions leaves null entries, which the caption loop
    // below skips.
    headers.fill(nullptr);
    // ResultsScene builds seven children, so c is 7: i runs from 2 to 5 and fills entries 0 to 3,
    // and the bound c - 2 keeps the name label, child 6, out of the captions.
    for (int i = 2, k = 0; i <= c - 2 && k < 4; ++i, ++k)
        headers[k] = hijos[i]->get<Label>();
    if (c >= 1) {
        if (auto* titulo = hijos[c - 1]->get<Label>())
            titulo->setText(nombreEjercicio);
    }
    for (int k = 0; k < 4; ++k) {
        if (headers[k])
            headers[k]->setText(pieza(T, tabla->cabecera[k]));
    }
    Rect r = fila.rect();
    // The id indexes six widths, so it must be 0 to 5. For id 2 the row is (360 + 12.5) * unidad
    // wide.
    r.size = { (tamanosCabecera[id].x + 12.5f) * unidad, SResultados::alturaCabecera * unidad };
    fila.setRect(r);
    return r.size.x;
}

std::vector<Object*> ResultsBlock::crearFilas(
    Object& contenedor, int id, Plantilla const& plantilla, float unidad)
{
    std::vector<Object*> filas;
    // Without a template the earlier rows stay, because this return comes before they are
    // destroyed.
    if (!plantilla)
        return filas;
    for (auto const& child : contenedor.children())
        contenedor.engine().destroy(*child);
    int const n = LecturaResultados::variables(id);
    for (int i = 0; i < n; ++i) {
        std::string const indice = "[" + std::to_string(id) + "][" + std::to_string(i) + "]";
        Object& fila = plantilla(contenedor, "fila" + indice, "valor" + indice);
        Rect r = fila.rect();
        // Going down lowers y: row 0 keeps the template's place and row 2 lies 60 layout units
        // below it.
        r.position.y -= 30 * unidad * i;
        fila.setRect(r);
        // Odd rows take the background colour and even ones keep the template's, which makes the
        // stripes.
        if (auto* fondo = fila.get<Panel>(); fondo && i % 2 == 1)
            fondo->setFill(Theme::background());
        filas.push_back(&fila);
    }
    return filas;
}

void ResultsBlock::ponerEtiquetas(std::vector<Object*> const& filas, int index, int cuantas,
    std::vector<std::string> const& textos, float unidad)
{
    for (int i = 0; i < cuantas && i < static_cast<int>(filas.size()); ++i) {
        Label* etiqueta = sResultadosEntreEjercicios::columna(*filas[i], 0);
        if (!etiqueta)
            continue;
        etiqueta->setText(pieza(textos, index + i));
        etiqueta->setAlign(Label::Align::Left);
        etiqueta->setVAlign(Label::VAlign::Middle);
        etiqueta->setBold(false);
        Object& o = etiqueta->object();
        Rect r = o.rect();
        // The indent is added to the label's present position, so a second call on the same rows
        // would indent them again; call it once after crearFilas.
        r.position.x += 10 * unidad;
        o.setRect(r);
    }
}

void ResultsBlock::ponerMedias(std::vector<Object*> const& filas, int id,
    std::vector<Ejercicio> const& guardadas, LecturaResultados::Medias const& medias)
{
    auto const* tabla = ResultsTable::de(id);
    if (!tabla)
        return;
    bool const dos = LecturaResultados::dosValores(id);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        Object& fila = *filas[i];
        // The length of repeticiones stands for all the means: primero, and segundo for an
        // exercise with two values, must be at least as long.
        if (guardadas.empty() || i >= medias.repeticiones.size()) {
            escribir(fila, tabla->colPrimero, "-");
            if (dos)
                escribir(fila, tabla->colSegundo, "-");
            escribir(fila, tabla->colReps, "-");
            continue;
        }
        escribir(fila, tabla->colPrimero, LecturaResultados::mostrar(medias.primero[i], id, false, true));
        if (dos)
            escribir(fila, tabla->colSegundo, LecturaResultados::mostrar(medias.segundo[i], id, true, true));
        escribir(fila, tabla->colReps, Numbers::formatInt(medias.repeticiones[i]));
    }
}
