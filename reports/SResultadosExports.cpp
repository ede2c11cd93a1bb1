/*
 * Every export takes the same path: its press handler stops if that export is still running,
 * copies what the work needs, and passes exportar a closure for the worker. When the closure is
 * done, a completion frees the button, and informarExportacion shows either the saved path or the
 * notice of a failure. The running flags are kept per export, so one in progress turns away only a
 * second press of itself. The workbook and the touches need an open database and give their notice
 * at once without one; the CSV is written from lines the screen already holds.
 */
#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "reports/ResultsWorkbook.h"
#include "reports/SResultados.h"
#include "reports/TouchCsv.h"

#include <algorithm>
#include <memory>

// The session results screen's exports: the results CSV, the workbook and the touches.
// Each is written on the worker thread from copies taken at the press (the touches read
// there on a connection of its own), so that a workbook of a long session holds no frame.

using namespace Platform;

// The label may sit on entry 9 itself or somewhere below it, so the entry is tried first and then
// its children. The result is null when the entry is unset or has no label, and callers must check
// for that.
Label* SResultados::etiquetaRuta() const
{
    Object* o = resultsParent[9];
    if (!o)
        return nullptr;
    if (auto* l = o->get<Label>())
        return l;
    return o->getInChildren<Label>();
}

namespace {

// Indexed by the value of Exportacion, so the order must follow the enumerators: Touches is 2 and
// finds "bExportTouches".
char const* const botonesExportacion[] = { "bExportar", "bExportWorkbook", "bExportTouches" };

} // namespace

// Calls come in pairs for each export, true and then false, because the first stores the caption
// that the second puts back.
void SResultados::mostrarExportando(Exportacion cual, bool enCurso)
{
    int const i = static_cast<int>(cual);
    // Set before the button is looked up, so that exportando() still answers correctly where the
    // button or its label is not found.
    m_exportando[i] = enCurso;
    auto* o = object().findChild(botonesExportacion[i]);
    auto* boton = o ? o->get<Button>() : nullptr;
    auto* rotulo = o ? o->getInChildren<Label>() : nullptr;
    if (!boton || !rotulo)
        return;
    boton->setInteractable(!enCurso);
    if (enCurso) {
        // The caption must be read before it is overwritten. A second true in a row would store
        // the saving text as the button's own caption.
        m_rotuloExportacion[i] = rotulo->text();
        rotulo->setText(Text::piece(textosCalidad(), 36));
    } else {
        rotulo->setText(m_rotuloExportacion[i]);
    }
}

bool SResultados::exportando(Exportacion cual) const
{
    if (!m_exportando[static_cast<int>(cual)])
        return false;
    Log::line(std::string("SResultados: ") + botonesExportacion[static_cast<int>(cual)]
        + " is still being written; the press is ignored");
    return true;
}

// Only the completion may touch the screen, since trabajo runs off this thread. The caller must
// have seen exportando(cual) return false, which is why each print method asks it first.
void SResultados::exportar(Exportacion cual, std::function<ResultadoExportacion()> trabajo)
{
    MV_ASSERT(!m_exportando[static_cast<int>(cual)],
        "SResultados::exportar: check exportando() before starting the same export again");
    mostrarExportando(cual, true);
    // Shared by both closures: the worker fills it and the completion reads it afterwards. The
    // completion's own argument is just a bool, which could not carry the path, the notice or the
    // damage.
    auto resultado = std::make_shared<ResultadoExportacion>();
    // The work goes on when the screen is left, so that the file is written whole; only its
    // notice is then not shown.
    engine().runInBackground(
        weak(),
        [resultado, trabajo = std::move(trabajo)] {
            *resultado = trabajo();
            return resultado->ruta.has_value();
        },
        [this, cual, resultado](bool) {
            // The file is closed as damaged, as a read on this thread's connection would have.
            if (auto* db = EstadoJuego::database(); db && !resultado->dano.empty())
                db->damageMetElsewhere(resultado->dano);
            mostrarExportando(cual, false);
            informarExportacion(resultado->ruta, resultado->aviso);
        });
}

void SResultados::printCsvDudodation()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e || exportando(Exportacion::Csv))
        return;
    std::string carpeta = engine().services().dataFolder() + "/Reports_Excel";
    auto* db = EstadoJuego::database();
    // The count of earlier sessions on the same date goes into the file name. Without a database
    // it is 0 and the CSV is still written.
    int orden = db ? db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion) : 0;
    exportar(Exportacion::Csv,
        [csv = csv, carpeta = std::move(carpeta), nombre = e->usuarioActual.nombre,
            fecha = e->usuarioActual.fechaSesion, orden,
            aviso = Text::piece(textosPantalla(), 20)]() mutable {
            // The notice goes along even when a path comes back; informarExportacion uses it only
            // when there is no path.
            return ResultadoExportacion { csv.escribir(carpeta, nombre, fecha, orden), aviso };
        });
}

void SResultados::informarExportacion(std::optional<std::string> const& ruta, std::string const& aviso)
{
    // Runs on success too, so that the notice of an earlier failed export goes away once a later
    // one is written.
    if (avisoExportacion)
        avisoExportacion->setActive(!ruta);
    if (!ruta) {
        if (avisoExportacionTexto)
            avisoExportacionTexto->setText(aviso);
        // The path shown is an earlier file's: beside the notice it would read as this one's.
        if (auto* l = etiquetaRuta())
            l->object().setActive(false);
        return;
    }
    if (auto* l = etiquetaRuta()) {
        l->setText(Text::piece(textosPantalla(), 1) + *ruta);
        // A report that failed hid the label; the path of this file must be seen.
        l->object().setActive(true);
    }
}

void SResultados::printWorkbook()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e || exportando(Exportacion::Workbook))
        return;
    ResultsWorkbook::Datos datos;
    datos.S = textosPantalla();
    datos.T = textosTablas();
    // Exercise ids 0 to 5 index the names, which are parts of one text separated by ';', and the
    // rows alike, so a name and its rows share the same id.
    for (int id = 0; id < 6; ++id) {
        datos.nombres[id] = Text::part(e->sNombreEjercicios, ';', id);
        datos.filas[id] = filasDe(id);
    }
    datos.paciente = e->usuarioActual;
    datos.edad = edad;
    datos.brazo = textoBrazo(brazoSesion);
    datos.Q = textosCalidad();
    auto* db = EstadoJuego::database();
    // This ends before exportar, so the button never shows that it is saving and no flag is left
    // set.
    if (!db || !db->isOpen()) {
        informarExportacion(std::nullopt, Text::piece(datos.Q, 34));
        return;
    }
    // Asked here because the worker gets only the path of the database, not this thread's
    // connection.
    int const orden = db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion);
    std::string fichero
        = ResultsCsv::nombreFichero(e->usuarioActual.nombre, e->usuarioActual.fechaSesion, orden, ".xlsx");
    // The closure owns datos and must be mutable, because the runs' touches are added to it on the
    // worker, just before the workbook is written.
    exportar(Exportacion::Workbook,
        [datos = std::move(datos), base = db->path(), fichero = std::move(fichero),
            carpeta = engine().services().dataFolder() + "/Reports_Excel"]() mutable -> ResultadoExportacion {
            // A workbook without the touches it should hold would pass a part for the whole.
            std::string dano;
            auto corridas = SessionTouches::readFile(
                base, AccessBBDD::defaultBusyTimeoutMs, datos.paciente.idSesion, datos.filas, true, &dano);
            // An empty optional means that the read failed. Any damage it met travels back in
            // dano, and the completion passes it to this thread's connection.
            if (!corridas)
                return { std::nullopt, Text::piece(datos.Q, 34), dano };
            datos.corridas = std::move(*corridas);
            return { ResultsWorkbook::escribir(carpeta, fichero, datos), Text::piece(datos.S, 20) };
        });
}

void SResultados::printTouches()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e || exportando(Exportacion::Touches))
        return;
    auto Q = textosCalidad();
    auto* db = EstadoJuego::database();
    if (!db || !db->isOpen()) {
        informarExportacion(std::nullopt, Text::piece(Q, 34));
        return;
    }
    // Copied out of the game state now, so that the worker never reads that shared object.
    std::array<std::string, 6> nombres;
    for (int id = 0; id < 6; ++id)
        nombres[id] = Text::part(e->sNombreEjercicios, ';', id);
    int const orden = db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion);
    exportar(Exportacion::Touches,
        [Q = std::move(Q), nombres, filas = m_filasPorEjercicio, base = db->path(),
            idSesion = e->usuarioActual.idSesion,
            fichero = TouchCsv::nombreFichero(e->usuarioActual.nombre, e->usuarioActual.fechaSesion, orden),
            carpeta = engine().services().dataFolder() + "/Reports_Excel"]() -> ResultadoExportacion {
            std::string dano;
            auto corridas = SessionTouches::readFile(
                base, AccessBBDD::defaultBusyTimeoutMs, idSesion, filas, true, &dano);
            if (!corridas)
                return { std::nullopt, Text::piece(Q, 34), dano };
            // The samples decide, not the number of runs: three runs that each have no samples
            // write no file and give notice 35.
            bool const algo = std::any_of(
                corridas->begin(), corridas->end(), [](auto const& r) { return !r.samples.empty(); });
            if (!algo) {
                Log::line("SResultados: session " + std::to_string(idSesion)
                    + " has no stored touches; no touch file is written");
                return { std::nullopt, Text::piece(Q, 35) };
            }
            auto r = TouchCsv::escribir(carpeta, fichero, TouchCsv::contenido(*corridas, nombres));
            // A full disk gives piece 31, a folder that cannot be written 32, and any other
            // outcome 33. A piece is picked on success as well, where it is not shown.
            int const aviso = r.fallo == TouchCsv::Fallo::DiscoLleno ? 31
                : r.fallo == TouchCsv::Fallo::CarpetaNoEscribible    ? 32
                                                                     : 33;
            return { r.ruta, Text::piece(Q, aviso) };
        });
}
