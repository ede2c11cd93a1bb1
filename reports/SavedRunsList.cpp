#include "reports/SavedRunsList.h"

#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "reports/LecturaResultados.h"
#include "reports/QualityMarks.h"
#include "reports/ResultsTable.h"

using namespace Platform;

namespace {

// Dictionary pieces of the hub: the word for a repetition and the caption of deleting.
constexpr int piezaRepeticion = 39;
constexpr int piezaBorrar = 41;

std::string pieza(std::vector<std::string> const& t, int k)
{
    return k >= 0 && k < static_cast<int>(t.size()) ? t[k] : std::string();
}

// A column caption without its word for a mean: "Mean taps (n)" reads "Taps (n)".
std::string sinMedia(std::string texto)
{
    for (char const* palabra : { "Mean ", "Media " }) {
        if (texto.rfind(palabra, 0) == 0)
            return Text::capitalizeFirst(texto.substr(std::string(palabra).size()));
    }
    return texto;
}

} // namespace

std::string SavedRunsList::resumen(Ejercicio const& fila, int id, std::vector<std::string> const& t)
{
    auto const* tabla = ResultsTable::de(id);
    if (!tabla)
        return "-";
    bool const dos = LecturaResultados::dosValores(id);
    std::vector<std::string> partes;
    for (int v = 0; v < LecturaResultados::variables(id); ++v) {
        if (LecturaResultados::repeticiones(fila, id, v) <= 0)
            continue;
        std::string primero
            = LecturaResultados::mostrar(LecturaResultados::primerValor(fila, id, v), id, false, false);
        std::string segundo = dos
            ? LecturaResultados::mostrar(LecturaResultados::segundoValor(fila, id, v), id, true, false)
            : std::string();
        if (tabla->primeraEtiqueta >= 0) {
            // A finger or a figure: its name, then its value or its two values.
            partes.push_back(
                pieza(t, tabla->primeraEtiqueta + v) + " " + primero + (dos ? " / " + segundo : ""));
            continue;
        }
        partes.push_back(sinMedia(pieza(t, tabla->cabecera[tabla->colPrimero])) + " " + primero);
        if (dos)
            partes.push_back(sinMedia(pieza(t, tabla->cabecera[tabla->colSegundo])) + " " + segundo);
    }
    if (partes.empty())
        return "-";
    std::string linea;
    for (auto const& p : partes)
        linea += (linea.empty() ? "" : " \u00b7 ") + p;
    return linea;
}

void SavedRunsList::mostrar(ScrollList& lista, std::vector<Ejercicio> const& filas, int id,
    std::vector<std::string> const& t, bool borrable, std::function<void(int)> borrar,
    std::vector<std::string> avisos)
{
    avisos.resize(filas.size());
    std::vector<std::string> valores;
    valores.reserve(filas.size());
    for (auto const& f : filas)
        valores.push_back(resumen(f, id, t));
    std::string const palabra = pieza(t, piezaRepeticion);
    std::string const borrarTexto = pieza(t, piezaBorrar);
    lista.setRows(static_cast<int>(filas.size()), altoFila,
        [valores = std::move(valores), avisos = std::move(avisos), palabra, borrarTexto, borrable,
            borrar = std::move(borrar)](int i) {
            if (i < 0 || i >= static_cast<int>(valores.size()))
                return std::unique_ptr<Object>();
            return fila(i, palabra + " " + std::to_string(i + 1), valores[static_cast<size_t>(i)],
                avisos[static_cast<size_t>(i)], borrarTexto, borrable, borrar);
        });
}

std::unique_ptr<Object> SavedRunsList::fila(int i, std::string const& numero, std::string const& valores,
    std::string const& aviso, std::string const& borrarTexto, bool borrable,
    std::function<void(int)> const& borrar)
{
    std::string const nombre = "guardada[" + std::to_string(i) + "]";
    auto o = std::make_unique<Object>(nombre, Rect::centered(0, 0, 760, altoFila));
    o->add<Panel>(i % 2 ? Theme::background() : Theme::surface(), 12);
    auto& n
        = *Ui::label(*o, nombre + "[0]", { { 0, 0 }, { 0, 1 }, { 16 + 105, 0 }, { 210, 0 }, { 0.5f, 0.5f } },
            numero, Theme::textBody, Theme::text(), Label::Align::Left)
               .get<Label>();
    n.setBold(true);
    n.setWrap(false);
    auto& v = *Ui::label(*o, nombre + "[1]",
        { { 0, 0 }, { 1, 1 }, { 16 + 210 + (-16 - 210 - 180 - 16) / 2.f, 0 }, { -16 - 210 - 180 - 16, 0 },
            { 0.5f, 0.5f } },
        valores, Theme::textSmall, Theme::textMuted(), Label::Align::Left)
                   .get<Label>();
    // Five fingers take up to three lines; what does not fit at the smallest size (a
    // pinch of four fingers above a warning) ends in an ellipsis: the session results show
    // every value.
    v.setWrap(true);
    v.setMayCut(true);
    if (!aviso.empty()) {
        // The number and the values take the upper half; the reason, beside its mark, the
        // lower half from the number to the delete control.
        for (auto* l : { &n, &v }) {
            Rect arriba = l->object().rect();
            arriba.anchorMin.y = 0.34f;
            l->object().setRect(arriba);
        }
        auto& zona = o->addChild("avisoGuardada[" + std::to_string(i) + "]",
            { { 0, 0 }, { 1, 0.34f }, { -94, 2 }, { -220, -4 }, { 0.5f, 0.5f } });
        float const lado = 32;
        QualityMarks::mark(zona, "marcaGuardada[" + std::to_string(i) + "]", lado, Theme::textSmall);
        auto& razon = *Ui::label(zona, nombre + "[2]",
            { { 0, 0 }, { 1, 1 }, { (lado + 8) / 2, 0 }, { -(lado + 8), 0 }, { 0.5f, 0.5f } }, aviso,
            Theme::textSmall, Theme::text(), Label::Align::Left)
                           .get<Label>();
        // One line: the session results give the reasons whole.
        razon.setElide(true);
    }
    auto& b = Ui::button(*o, "borrarGuardada[" + std::to_string(i) + "]",
        Rect::anchored(1, 0.5f, -8 - 84, 0, 168, Theme::minTouch), borrarTexto, Button::Style::Secondary,
        Theme::textBody);
    auto* boton = b.get<Button>();
    boton->onPress(
        "PreguntarBorrarRepeticion", [borrar, i] { borrar(i); }, std::to_string(i));
    boton->setInteractable(borrable);
    return o;
}
