#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Label.h"
#include "reports/ResultsWorkbook.h"
#include "reports/SResultados.h"
#include "reports/TouchCsv.h"

#include <algorithm>

// The session results screen's exports: the results CSV, the workbook and the touches.

using namespace Platform;

Label* SResultados::etiquetaRuta() const
{
    Object* o = resultsParent[9];
    if (!o)
        return nullptr;
    if (auto* l = o->get<Label>())
        return l;
    return o->getInChildren<Label>();
}

void SResultados::printCsvDudodation()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e)
        return;
    std::string const carpeta = engine().services().dataFolder() + "/Reports_Excel";
    auto* db = EstadoJuego::database();
    int orden = db ? db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion) : 0;
    auto ruta = csv.escribir(carpeta, e->usuarioActual.nombre, e->usuarioActual.fechaSesion, orden);
    informarExportacion(ruta, Text::piece(textosPantalla(), 20));
}

void SResultados::informarExportacion(std::optional<std::string> const& ruta, std::string const& aviso)
{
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
    if (!e)
        return;
    ResultsWorkbook::Datos datos;
    datos.S = textosPantalla();
    datos.T = textosTablas();
    for (int id = 0; id < 6; ++id) {
        datos.nombres[id] = Text::part(e->sNombreEjercicios, ';', id);
        datos.filas[id] = filasDe(id);
    }
    datos.paciente = e->usuarioActual;
    datos.edad = edad;
    datos.brazo = textoBrazo(brazoSesion);
    datos.Q = textosCalidad();
    auto* db = EstadoJuego::database();
    // A workbook without the touches it should hold would pass a part for the whole.
    auto corridas
        = db ? SessionTouches::read(*db, e->usuarioActual.idSesion, m_filasPorEjercicio, true) : std::nullopt;
    if (!corridas) {
        informarExportacion(std::nullopt, Text::piece(datos.Q, 34));
        return;
    }
    datos.corridas = std::move(*corridas);
    int orden = db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion);
    std::string const carpeta = engine().services().dataFolder() + "/Reports_Excel";
    auto ruta = ResultsWorkbook::escribir(carpeta,
        ResultsCsv::nombreFichero(e->usuarioActual.nombre, e->usuarioActual.fechaSesion, orden, ".xlsx"),
        datos);
    informarExportacion(ruta, Text::piece(datos.S, 20));
}

void SResultados::printTouches()
{
    auto* e = EstadoJuego::estadoJuego;
    auto* db = EstadoJuego::database();
    if (!e)
        return;
    auto const Q = textosCalidad();
    auto corridas
        = db ? SessionTouches::read(*db, e->usuarioActual.idSesion, m_filasPorEjercicio, true) : std::nullopt;
    if (!corridas) {
        informarExportacion(std::nullopt, Text::piece(Q, 34));
        return;
    }
    bool const algo
        = std::any_of(corridas->begin(), corridas->end(), [](auto const& r) { return !r.samples.empty(); });
    if (!algo) {
        Log::line("SResultados: session " + std::to_string(e->usuarioActual.idSesion)
            + " has no stored touches; no touch file is written");
        informarExportacion(std::nullopt, Text::piece(Q, 35));
        return;
    }
    std::array<std::string, 6> nombres;
    for (int id = 0; id < 6; ++id)
        nombres[id] = Text::part(e->sNombreEjercicios, ';', id);
    int const orden = db->sesionesAnterioresMismaFecha(e->usuarioActual.idSesion);
    auto r = TouchCsv::escribir(engine().services().dataFolder() + "/Reports_Excel",
        TouchCsv::nombreFichero(e->usuarioActual.nombre, e->usuarioActual.fechaSesion, orden),
        TouchCsv::contenido(*corridas, nombres));
    int const aviso = r.fallo == TouchCsv::Fallo::DiscoLleno ? 31
        : r.fallo == TouchCsv::Fallo::CarpetaNoEscribible    ? 32
                                                             : 33;
    informarExportacion(r.ruta, Text::piece(Q, aviso));
}
