/*
 * Fills the results screen of the current session and gathers the same figures for its CSV.
 * start() reads the stored rows once and sorts them by exercise; the tabs, the blocks of means,
 * the quality warnings and the CSV then work from those lists. Texts come from EstadoJuego, split
 * at semicolons, and the session shown is the one in its usuarioActual. Choosing another session
 * changes usuarioActual and loads the scene again instead of refreshing the widgets. The steps in
 * start() build on each other, so their order matters.
 */
#include "reports/SResultados.h"

#include "core/EstadoJuego.h"
#include "flow/CsvSesion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "reports/ExerciseTabs.h"
#include "reports/PatientAge.h"
#include "reports/QualityMarks.h"
#include "reports/ResultsBlock.h"
#include "reports/ResultsTable.h"
#include "reports/RunWarnings.h"

#include <algorithm>
#include <map>

using namespace Platform;

SResultados::SResultados()
{
    bind("bAtras", [this] { bAtras(); });
    bind("bInicio", [this] { bInicio(); });
    bind("bProgress", [this] { bProgress(); });
    bind("printCsvDudodation", [this] { printCsvDudodation(); });
    bind("printTouches", [this] { printTouches(); });
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("checkExerciseFinished", [this] { checkExerciseFinished(); });
}

std::vector<std::string> SResultados::textosPantalla() const
{
    auto* e = EstadoJuego::estadoJuego;
    return e ? Text::split(e->sResultados, ';') : std::vector<std::string> {};
}

std::vector<std::string> SResultados::textosTablas() const
{
    auto* e = EstadoJuego::estadoJuego;
    return e ? Text::split(e->sResultadosEntreEjercicios, ';') : std::vector<std::string> {};
}

std::vector<std::string> SResultados::textosCalidad() const
{
    auto* e = EstadoJuego::estadoJuego;
    return e ? Text::split(e->sCalidadDatos, ';') : std::vector<std::string> {};
}

// Returns a reference, so an id outside 0 to 5 needs a list that outlives the call: the static
// empty one.
std::vector<Ejercicio> const& SResultados::filasDe(int idEjercicio) const
{
    static std::vector<Ejercicio> const ninguna;
    return idEjercicio >= 0 && idEjercicio < 6 ? m_filasPorEjercicio[idEjercicio] : ninguna;
}

void SResultados::leerFilas()
{
    // One read of the whole session serves the tabs, the blocks and the CSV; each
    // exercise's rows keep their stored order.
    auto* db = EstadoJuego::database();
    int const idSesion = EstadoJuego::estadoJuego ? EstadoJuego::estadoJuego->usuarioActual.idSesion : -1;
    m_filas = db && idSesion >= 0 ? db->selectEjercicio(idSesion) : std::vector<Ejercicio> {};
    // Cleared first, so that a second read does not add the same rows twice.
    for (auto& filas : m_filasPorEjercicio)
        filas.clear();
    for (auto const& fila : m_filas) {
        if (fila.idEjercicio >= 0 && fila.idEjercicio < 6)
            m_filasPorEjercicio[fila.idEjercicio].push_back(fila);
        else
            Log::line("SResultados: a saved row of session " + std::to_string(fila.idSesion)
                + " names exercise " + std::to_string(fila.idEjercicio)
                + ", which does not exist; it is not shown");
    }
}

// The database is made ready before leerFilas reads it, and the arm is known before CambiarTextos
// shows it. CambiarTextos also begins the CSV, which then takes its repetitions, the exercises in
// the order 0 to 5 and its ending. ActualizarDropDown sets sesionActual, which leerObservaciones
// needs to find the right notes.
void SResultados::start()
{
    if (pdfButton)
        pdfButton->setActive(false);
    if (auto* e = EstadoJuego::estadoJuego) {
        e->escena = 0;
        if (e->width > 0 && e->height > 0)
            engine().setResolution(e->width, e->height);
        // A database that was busy when the program started is tried again here too.
        e->ensureDatabase();
    }
    leerFilas();
    // The arm stored with the session comes before the one in usuarioActual, which serves when the
    // query gives none. An arm other than "I", even an empty one, shows the right hand. The
    // picture is chosen before CambiarTextos because its ChangePanel(0) puts it on the screen.
    if (auto* e = EstadoJuego::estadoJuego; e && EstadoJuego::database())
        brazoSesion = EstadoJuego::database()
                          ->selectBrazo(e->usuarioActual.idSesion)
                          .value_or(e->usuarioActual.brazo);
    // The corner picture is the hand assessed.
    panelsSprites[0] = brazoSesion == "I" ? "previews/mano_izquierda.png" : "previews/mano_derecha.png";
    asegurarFicheroSesion();
    CambiarTextos();
    ActualizarDropDown();
    leerObservaciones();
    std::size_t k = 0;
    for (auto const& filas : m_filasPorEjercicio)
        k = std::max(k, filas.size());
    csv.prepararRepeticiones(static_cast<int>(k));
    checkExerciseFinished();
    for (int id = 0; id < 6; ++id)
        SetPanel(id);
    csv.terminar(Text::piece(textosPantalla(), 22), textoBrazo(brazoSesion));
    mostrarAvisosCalidad();
}

void SResultados::mostrarAvisosCalidad()
{
    auto* e = EstadoJuego::estadoJuego;
    auto* db = EstadoJuego::database();
    auto calidad = db && e ? db->selectRunQuality(e->usuarioActual.idSesion) : std::nullopt;
    auto const corridas
        = SessionTouches::runs(m_filasPorEjercicio, calidad.value_or(std::map<long long, RunQuality> {}));
    auto const Q = textosCalidad();
    std::array<std::string, 6> nombres;
    for (int id = 0; id < 6; ++id)
        nombres[id] = e ? Text::part(e->sNombreEjercicios, ';', id) : std::string();
    // Page p holds the blocks of exercises 2p - 2 and 2p - 1.
    for (int p = 1; p < 4; ++p) {
        if (!avisosCalidad[p])
            continue;
        auto lineas = QualityMarks::lines(
            corridas, 2 * p - 2, 2 * p - 1, Q, Text::piece(textosTablas(), 39), nombres);
        std::string const mas = Text::piece(Q, RunWarnings::MoreWarnings);
        if (p < 3) {
            QualityMarks::fill(
                *avisosCalidad[p], "[" + std::to_string(p) + "]", lineas, mas, 56, Theme::textSmall);
            continue;
        }
        // Beside the blocks of the last page there is only the room under the drawings,
        // which give up what the whole texts need, down to drawings of half their height.
        float const pagina = panelsGO[3] ? panelsGO[3]->box().height : 0;
        // The limit is what the page has left after both margins and the smallest drawing viewer.
        // For example, a page of 900 with margins of 60 and 20 and a viewer minimum of 400 leaves
        // 420 for the texts.
        float const alto = QualityMarks::fillWrapped(*avisosCalidad[3], "[3]", lineas, mas, Theme::textSmall,
            pagina - visorArriba - avisosAbajo - visorMinimo);
        repartirPaginaDibujos(alto);
    }
}

// Splits the height of page 3 between the warnings below and the drawings above. The viewer is
// anchored to the top and bottom of the page, so its height is given as a negative offset from the
// page's. Say avisosAbajo is 20, visorArriba 60 and alto 100: the viewer is 180 shorter than the
// page and its centre sits 30 above the middle, so it ends 120 above the bottom, where the
// warnings stop, and 60 below the top.
void SResultados::repartirPaginaDibujos(float alto)
{
    alto = std::max(alto, avisosMinimo);
    if (auto* avisos = avisosCalidad[3])
        avisos->setRect(Rect::anchored(1, 0, -40 - 430, avisosAbajo + alto / 2, 860, alto));
    // The drawings keep the page's top margin and end above the warnings.
    if (auto* visor = panelsGO[3] ? panelsGO[3]->findChild("VisorDibujos") : nullptr)
        visor->setRect({ { 1, 0 }, { 1, 1 }, { -30 - 420, (avisosAbajo + alto - visorArriba) / 2 },
            { 840, -(visorArriba + avisosAbajo + alto) }, { 0.5f, 0.5f } });
}

// Only "D" and "I" have a text; any other value gives an empty one, which makes ActualizarDropDown
// show the date alone.
std::string SResultados::textoBrazo(std::string const& brazo) const
{
    auto* e = EstadoJuego::estadoJuego;
    int parte = brazo == "D" ? 4 : brazo == "I" ? 5 : -1;
    return e && parte >= 0 ? Text::part(e->sSelectGame, ';', parte) : std::string();
}

void SResultados::asegurarFicheroSesion()
{
    // A session whose file could not be written when it ended (a full disk) gets it here
    // from its stored runs, so that it can still be shared.
    auto* e = EstadoJuego::estadoJuego;
    auto* db = EstadoJuego::database();
    if (!e || !db || m_filas.empty())
        return;
    auto r = CsvSesion::asegurarSesion(*db, e->usuarioActual, engine().services().dataFolder());
    if (r.estado == CsvSesion::Estado::Fallo)
        e->avisar(e->avisoDatos(8));
}

void SResultados::update(float)
{
    // Backspace edits the observations while they have the keyboard.
    if (engine().backKeyWentDown())
        bAtras();
}

void SResultados::CambiarTextos()
{
    auto S = textosPantalla();
    // A label's position in texts is also the number of its piece in the dictionary entry, so
    // moving a label in the list changes its words.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        texts[i]->setText(Text::piece(S, static_cast<int>(i)));
        Log::line("SResultados: " + texts[i]->object().name() + " | " + Text::piece(S, static_cast<int>(i))
            + " | " + texts[i]->text());
    }

    auto* e = EstadoJuego::estadoJuego;
    Usuario const paciente = e ? e->usuarioActual : Usuario {};
    edad = PatientAge::enAnos(paciente.fechaNacimiento, Clock::now());
    if (!edad)
        Log::line("SResultados: the birth date \"" + paciente.fechaNacimiento + "\" of patient "
            + std::to_string(paciente.idUser) + " \"" + paciente.nombre
            + "\" is not a day, month and year up to today; the age is shown as -");
    csv.comenzar(S, textosTablas(), paciente, edad);

    // The value that goes with a caption is written to the caption's first child, so the order of
    // the children in the scene matters. A caption without children, or whose first child has no
    // Label, is passed over.
    auto valor = [this](int i, std::string texto) {
        if (i < static_cast<int>(texts.size()) && texts[i] && !texts[i]->object().children().empty()) {
            if (auto* l = texts[i]->object().children().front()->get<Label>())
                l->setText(std::move(texto));
        }
    };
    valor(11, paciente.nombre);
    valor(12, paciente.sexString(e ? e->leng : 0));
    valor(13, edad ? Numbers::formatInt(*edad) + " " + Text::piece(S, 18) : "-");
    valor(14, paciente.patologia);
    valor(15, paciente.fechaSesion);
    valor(22, textoBrazo(brazoSesion));
    if (observations)
        observations->setText(paciente.observaciones);
    ChangePanel(0);
}

// Option i of the selector stands for listaSesionesBuena[i], which is how dropDownSelect finds the
// session, so both must keep the same order and length.
void SResultados::ActualizarDropDown()
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e)
        return;
    sesionActual = Sesion(e->usuarioActual.idSesion, e->usuarioActual.fechaSesion);
    auto* db = EstadoJuego::database();
    listaSesiones = db ? db->selectSesion(e->usuarioActual.idUser) : std::vector<Sesion> {};
    listaSesionesBuena.clear();
    listaSesionesBuena.reserve(listaSesiones.size() + 1);
    // The shown session heads the list even when it is not finished (a session left with
    // nothing saved), so that the selector never names another session than the one shown.
    if (sesionActual.idSesion >= 0)
        listaSesionesBuena.push_back(sesionActual);
    // The shown session is already at the front, so its stored copy is dropped and only gives its
    // date. With session 7 shown and 9, 7, 5 stored, the list becomes 7, 9, 5.
    bool quitada = false;
    for (auto const& s : listaSesiones) {
        if (!quitada && s.idSesion == sesionActual.idSesion) {
            quitada = true;
            listaSesionesBuena.front().fecha = s.fecha;
            continue;
        }
        listaSesionesBuena.push_back(s);
    }
    if (!dSesiones)
        return;
    std::vector<std::string> opciones;
    opciones.reserve(listaSesionesBuena.size());
    // Each session says its arm: two sessions of one day may be of either hand.
    for (auto const& s : listaSesionesBuena) {
        std::string brazo = db ? textoBrazo(db->selectBrazo(s.idSesion).value_or("")) : std::string();
        opciones.push_back(brazo.empty() ? s.fecha : s.fecha + "  \u00b7  " + brazo);
    }
    dSesiones->clearOptions();
    dSesiones->addOptions(opciones);
    // Set without notifying, so that filling the list does not pass for a choice by the user.
    dSesiones->setValueWithoutNotify(0);
    dSesiones->setInteractable(listaSesionesBuena.size() > 1);
}

// Only the session's id and date are set here; start() of the reloaded scene reads the rows, the
// arm and the observations again by that id.
void SResultados::dropDownSelect(int i)
{
    auto* e = EstadoJuego::estadoJuego;
    if (!e || i < 0 || i >= static_cast<int>(listaSesionesBuena.size()))
        return;
    e->usuarioActual.setSesion(listaSesionesBuena[i].idSesion);
    e->usuarioActual.setFechaSesion(listaSesionesBuena[i].fecha);
    engine().loadScene("S9resultados");
}

// Uses sesionActual, so ActualizarDropDown has to run first. A stored empty text leaves the field
// open for editing; a failed read or the lack of a session closes it.
void SResultados::leerObservaciones()
{
    if (!ifObservaciones)
        return;
    auto* db = EstadoJuego::database();
    auto guardadas = db && sesionActual.idSesion >= 0 ? db->selectObservaciones(sesionActual.idSesion)
                                                      : std::optional<std::string> {};
    // A new session stores a single blank; a field showing it would hide its hint and put
    // the first word after a space.
    std::string texto = guardadas.value_or("");
    if (texto.find_first_not_of(" \t") == std::string::npos)
        texto.clear();
    ifObservaciones->setTextWithoutNotify(texto);
    // Every edit is stored at once; a field that could not show what is stored would
    // overwrite it with the first keystroke, so it stays closed.
    ifObservaciones->setInteractable(guardadas.has_value());
    if (!guardadas)
        Log::line("SResultados: the observations of session " + std::to_string(sesionActual.idSesion)
            + " cannot be read; they cannot be edited here");
}

// Writes under sesionActual, the session whose notes were loaded. A failed write is only logged,
// and the next edit tries again with the whole text.
void SResultados::inputFieldObservacionest(std::string const& text)
{
    auto* db = EstadoJuego::database();
    if (!db || !db->setObservaciones(text, sesionActual.idSesion))
        Log::line("SResultados: the observations of session " + std::to_string(sesionActual.idSesion)
            + " could not be stored");
}

void SResultados::checkExerciseFinished()
{
    for (int id = 0; id < 6; ++id)
        exerciseDone[id] = !m_filasPorEjercicio[id].empty();
    // The tabs are all opened first, so that a repeated call also reopens one whose exercises have
    // gained runs.
    for (auto* b : titles) {
        if (!b)
            continue;
        b->setInteractable(true);
        b->setColor(ExerciseTabs::shown);
    }
    // Tab k + 1 holds exercises 2k and 2k + 1 and closes only when neither has runs: for k = 1,
    // that is tab 2 with exercises 2 and 3. Tab 0 stays open whatever was measured.
    for (int k = 0; k < 3; ++k) {
        if (!exerciseDone[2 * k] && !exerciseDone[2 * k + 1] && titles[k + 1]) {
            titles[k + 1]->setInteractable(false);
            titles[k + 1]->setColor(ExerciseTabs::empty);
        }
    }
}

void SResultados::ChangePanel(int index)
{
    if (index < 0 || index >= static_cast<int>(panelsGO.size())) {
        Log::line("SResultados::ChangePanel: there is no tab " + std::to_string(index));
        return;
    }
    // A path starting with a slash is used as it is; any other is looked up among the program's
    // resources. An empty path leaves the previous picture in place.
    if (auto const& dibujo = panelsSprites[index]; panelImage && !dibujo.empty())
        panelImage->setPicture(dibujo.front() == '/' ? dibujo : engine().services().resourcePath(dibujo));
    for (auto* pagina : panelsGO) {
        if (pagina)
            pagina->setActive(false);
    }
    if (panelsGO[index])
        panelsGO[index]->setActive(true);
    // Only the x position follows the tab; the mark keeps its own y and size.
    if (marcaPestana && titles[index]) {
        Rect r = marcaPestana->rect();
        r.position.x = titles[index]->object().rect().position.x;
        marcaPestana->setRect(r);
    }
}

// Builds the block of one exercise: caption row, rows, labels, then means. The caption row comes
// first because it gives the width the rows take; without a header, ancho is 0 and the rows keep
// the width they had.
void SResultados::SetPanel(int id)
{
    auto T = textosTablas();
    auto* e = EstadoJuego::estadoJuego;
    std::string const nombre = e ? Text::part(e->sNombreEjercicios, ';', id) : std::string();
    float const ancho = HeaderPanel[id]
        ? ResultsBlock::prepararCabecera(*HeaderPanel[id], Headers[id], id, T, nombre, unidad)
        : 0;
    // The rows span their container, as wide as the caption row so that every column
    // meets its caption.
    if (VariablesPanel[id] && ancho > 0) {
        Rect r = VariablesPanel[id]->rect();
        r.size.x = ancho;
        VariablesPanel[id]->setRect(r);
    }
    // Replaced on each call, so after start() panels holds the rows of exercise 5 only.
    panels = CreatePanel(id);
    if (auto const* tabla = ResultsTable::de(id); tabla && tabla->primeraEtiqueta >= 0)
        SetPanelProperties(panels, tabla->primeraEtiqueta, numberResults[id], T);
    ActualizarResultados(panels, id);
}

// Without a container the list is empty, but SetPanel still goes on to ActualizarResultados, so
// the exercise is handed to the CSV all the same.
std::vector<Object*> SResultados::CreatePanel(int idExercise)
{
    if (idExercise < 0 || idExercise >= 6 || !VariablesPanel[idExercise])
        return {};
    return ResultsBlock::crearFilas(*VariablesPanel[idExercise], idExercise, rowTemplate, unidad);
}

void SResultados::SetPanelProperties(
    std::vector<Object*> const& panel, int index, int panelCount, std::vector<std::string> const& textos)
{
    ResultsBlock::ponerEtiquetas(panel, index, panelCount, textos, unidad);
}

// The means are worked out once and given to both the block and the CSV, so the two start from the
// same figures. Exercises without runs pass through here too, with an empty list.
void SResultados::ActualizarResultados(std::vector<Object*> const& rows, int id)
{
    auto const& filas = filasDe(id);
    auto medias = LecturaResultados::medias(filas, id);
    ResultsBlock::ponerMedias(rows, id, filas, medias);
    auto* e = EstadoJuego::estadoJuego;
    csv.anadirEjercicio(
        id, textosTablas(), e ? Text::part(e->sNombreEjercicios, ';', id) : std::string(), filas, medias);
}

void SResultados::bAtras()
{
    engine().loadScene("S2buscarUsuario");
}

void SResultados::bInicio()
{
    engine().loadScene("S1login");
}

void SResultados::bProgress()
{
    engine().loadScene("PatientProgress");
}
