/*
 * Lists the deleted patients and lets the clinician restore one or delete it for good.
 * buildScene() creates the widgets without words and records them in captions; start() opens the
 * database, fills the captions and calls mostrar(), which reads the patients and has crearFila()
 * build a row for each. Rows refer to patients by index into m_pacientes, so each change ends in
 * mostrar() to renew both together. Deleting takes two steps: AskDeleteForGood() stores the
 * patient's id in m_aBorrar and opens the dialog, then DeleteForGood() or CancelDeleteForGood()
 * clears it.
 */
#include "screens/RecentlyDeleted.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "platform/engine/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/Encabezado.h"

using namespace Platform;

namespace {

// Pieces of the "RecentlyDeleted" texts.
enum Pieza {
    // Positions in the ';' separated entry, written out because they are not continuous: 13 is not
    // used here.
    Titulo = 0,
    Explicacion = 1,
    Recuperar = 2,
    BorrarDefinitivamente = 3,
    BorradoEl = 4,
    DiasQuedan = 5,
    UnDiaQueda = 6,
    Sesiones = 7,
    UnaSesion = 8,
    SinSesiones = 9,
    Pregunta = 10,
    Cancelar = 11,
    Vacia = 12,
    Atras = 14,
};

constexpr float altoFila = 120;

} // namespace

RecentlyDeleted::RecentlyDeleted()
{
    bind("bAtras", [this] { bAtras(); });
    bind("DeleteForGood", [this] { DeleteForGood(); });
    bind("CancelDeleteForGood", [this] { CancelDeleteForGood(); });
}

std::string RecentlyDeleted::parte(int k) const
{
    auto* estado = EstadoJuego::estadoJuego;
    return estado ? Text::part(estado->sRecentlyDeleted, ';', k) : std::string();
}

void RecentlyDeleted::start()
{
    // The database must be open before mostrar() reads the patients from it.
    if (auto* estado = EstadoJuego::estadoJuego)
        estado->ensureDatabase();
    for (auto const& [label, k] : captions) {
        if (label)
            label->setText(parte(k));
    }
    mostrar();
}

void RecentlyDeleted::update(float)
{
    if (!engine().backKeyWentDown())
        return;
    // With the dialog open the back key only cancels the question; otherwise it leaves the screen.
    if (confirmarBorrado && confirmarBorrado->activeSelf())
        CancelDeleteForGood();
    else
        bAtras();
}

void RecentlyDeleted::mostrar()
{
    auto* estado = EstadoJuego::estadoJuego;
    // Without a state or database access the list is empty, and the screen shows the text for no
    // deleted patients.
    m_pacientes = estado && estado->acceso ? estado->acceso->listDeletedUsers()
                                           : std::vector<AccessBBDD::DeletedPatient> {};
    if (lista)
        lista->setRows(
            static_cast<int>(m_pacientes.size()), altoFila, [this](int i) { return crearFila(i); });
    if (sinBorrados)
        sinBorrados->setActive(m_pacientes.empty());
}

std::string RecentlyDeleted::detalle(AccessBBDD::DeletedPatient const& p, int64_t nowMs, std::string const& t)
{
    auto pieza = [&t](int k) { return Text::part(t, ';', k); };
    std::vector<std::string> partes;
    // Without a deletion time the period counts from now, so the full 30 days are shown and the
    // date is left out.
    int64_t desde = p.deletedAtMs.value_or(nowMs);
    if (p.deletedAtMs) {
        auto cuando = Clock::localTimeOf(*p.deletedAtMs);
        partes.push_back(Text::replaceAll(pieza(BorradoEl), "{0}",
            Clock::formatFechaHora(cuando).substr(0, std::string_view("dd/MM/yyyy").size())));
    }
    // Whole days, rounded up: a patient deleted an hour ago has 30 left, and one whose
    // time is up but not yet purged (the purge runs at start-up) has its last one.
    int64_t const restante = desde + AccessBBDD::keptDeletedMs - nowMs;
    // A day is a thirtieth of the retention time, so the count starts at 30 whatever that constant
    // is.
    int64_t constexpr dia = AccessBBDD::keptDeletedMs / 30;
    // Adding a day less one millisecond before dividing rounds up: 1.5 days left gives 2. Three
    // days overdue gives -2, which the lower limit turns into 1.
    int64_t dias = std::max<int64_t>(1, (restante + dia - 1) / dia);
    partes.push_back(
        dias == 1 ? pieza(UnDiaQueda) : Text::replaceAll(pieza(DiasQuedan), "{0}", std::to_string(dias)));
    // None and one have texts of their own, since a number put into the plural text would read
    // wrongly.
    partes.push_back(p.sesiones == 0 ? pieza(SinSesiones)
            : p.sesiones == 1        ? pieza(UnaSesion)
                                     : Text::replaceAll(pieza(Sesiones), "{0}", std::to_string(p.sesiones)));
    std::string linea;
    for (auto const& s : partes)
        linea += (linea.empty() ? "" : " \u00b7 ") + s;
    return linea;
}

std::unique_ptr<Object> RecentlyDeleted::crearFila(int fila)
{
    // A row outside the current list yields no object.
    if (fila < 0 || fila >= static_cast<int>(m_pacientes.size()))
        return nullptr;
    auto const& p = m_pacientes[static_cast<size_t>(fila)];
    auto* estado = EstadoJuego::estadoJuego;
    std::string const indice = "[" + std::to_string(fila) + "]";
    // "Borrar definitivamente" holds on one line at the body size.
    float const anchoBorrar = 420;
    auto o = std::make_unique<Object>("borrado" + indice, Rect::centered(0, 0, 1400, altoFila));
    o->add<Panel>(Theme::surface(), Theme::radius);
    // What the row's width leaves for text after the two buttons, the gaps and the margins: 592.
    // The labels are placed by their centre, hence 24 + textos / 2 = 320 below.
    float const textos = 1400 - 24 - 300 - 16 - anchoBorrar - 24 - 24;
    auto& nombre = *Ui::label(*o, "borrado" + indice + "[0]",
        { { 0, 0.5f }, { 0, 0.5f }, { 24 + textos / 2, 20 }, { textos, 50 }, { 0.5f, 0.5f } }, p.nombre,
        Theme::textBody + 2, Theme::text(), Label::Align::Left)
                        .get<Label>();
    nombre.setBold(true);
    // A name longer than the text column is shortened instead of running under the buttons.
    nombre.setElide(true);
    auto& linea = *Ui::label(*o, "borrado" + indice + "[1]",
        { { 0, 0.5f }, { 0, 0.5f }, { 24 + textos / 2, -26 }, { textos, 40 }, { 0.5f, 0.5f } },
        detalle(p, Clock::nowMs(), estado ? estado->sRecentlyDeleted : std::string()), Theme::textSmall,
        Theme::textMuted(), Label::Align::Left)
                       .get<Label>();
    linea.setElide(true);
    auto& recuperar = Ui::button(*o, "bRestore" + indice,
        Rect::anchored(1, 0.5f, -24 - anchoBorrar - 16 - 150, 0, 300, Theme::buttonHeight), parte(Recuperar),
        Button::Style::Primary, Theme::textBody);
    // The handler keeps the row number and a weak reference; Restore() looks the patient up and
    // checks the range when pressed.
    recuperar.get<Button>()->onPress(
        "Restore",
        [w = weak<RecentlyDeleted>(), fila] {
            if (auto* s = w.get())
                s->Restore(fila);
        },
        std::to_string(fila));
    auto& borrar = Ui::button(*o, "bDeleteForGood" + indice,
        Rect::anchored(1, 0.5f, -24 - anchoBorrar / 2, 0, anchoBorrar, Theme::buttonHeight),
        parte(BorrarDefinitivamente), Button::Style::Secondary, Theme::textBody);
    // This button only opens the question; nothing is deleted until the dialog confirms.
    borrar.get<Button>()->onPress(
        "AskDeleteForGood",
        [w = weak<RecentlyDeleted>(), fila] {
            if (auto* s = w.get())
                s->AskDeleteForGood(fila);
        },
        std::to_string(fila));
    return o;
}

void RecentlyDeleted::bAtras()
{
    engine().loadScene("S2buscarUsuario");
}

void RecentlyDeleted::Restore(int fila)
{
    auto* estado = EstadoJuego::estadoJuego;
    if (fila < 0 || fila >= static_cast<int>(m_pacientes.size()) || !estado || !estado->acceso)
        return;
    if (!estado->acceso->restoreUser(m_pacientes[static_cast<size_t>(fila)].idUser))
        Log::line("RecentlyDeleted: the patient could not be restored; it stays here");
    // Reloaded after a failure as well, so the list shows what the database holds.
    mostrar();
}

void RecentlyDeleted::AskDeleteForGood(int fila)
{
    if (fila < 0 || fila >= static_cast<int>(m_pacientes.size()) || !confirmarBorrado)
        return;
    auto const& p = m_pacientes[static_cast<size_t>(fila)];
    // The id is kept instead of the row number, so the answer applies to the patient asked about
    // even if the rows change meanwhile.
    m_aBorrar = p.idUser;
    if (pregunta)
        pregunta->setText(Text::replaceAll(parte(Pregunta), "{0}", p.nombre));
    confirmarBorrado->setActive(true);
}

void RecentlyDeleted::CancelDeleteForGood()
{
    // Forgets the patient, so a later DeleteForGood() without a new question finds no id and
    // deletes nothing.
    m_aBorrar.reset();
    if (confirmarBorrado)
        confirmarBorrado->setActive(false);
}

void RecentlyDeleted::DeleteForGood()
{
    // Takes the id and empties the member in one step, so a second press on the button has nothing
    // left to delete.
    auto idUser = std::exchange(m_aBorrar, std::nullopt);
    if (confirmarBorrado)
        confirmarBorrado->setActive(false);
    auto* estado = EstadoJuego::estadoJuego;
    if (!idUser || !estado || !estado->acceso)
        return;
    if (!estado->acceso->BorrarUsuario(*idUser))
        Log::line("RecentlyDeleted: the patient could not be deleted for good; it stays here");
    // If the chosen patient is also the current one, the state gets an empty user with id -1, so
    // other screens do not go on working with it.
    if (estado->usuarioActual.idUser == *idUser)
        estado->setUsuario(Usuario(-1, "", 0, "", "", ""));
    mostrar();
}

void RecentlyDeleted::buildScene(Object& root)
{
    CambioEscena::addTo(root);
    auto& canvas = root.addChild("Canvas");
    auto& pantalla = canvas.add<RecentlyDeleted>();
    Ui::panel(canvas, "Fondo", Rect::fill(), Theme::background(), 0);
    auto caption = [&pantalla](Object& o, int k) {
        // A label is used directly; for a button the caption is the label on its first child, so
        // that child must exist. The words follow in start(), which goes through captions.
        pantalla.captions.emplace_back(
            o.get<Label>() ? o.get<Label>() : o.children().front()->get<Label>(), k);
    };

    auto cabecera = Encabezado::build(canvas, "bAtras", "title");
    caption(cabecera.titulo->object(), Titulo);
    caption(*cabecera.atras, Atras);
    cabecera.atras->get<Button>()->onPress("bAtras", [&pantalla] { pantalla.bAtras(); });

    // Height left under the bar: 1080 - 120 = 960. The vertical positions below count up from the
    // bottom edge.
    float const arriba = 1080 - Encabezado::alto;
    auto& explicacion = Ui::label(canvas, "explicacion", Rect::centered(810, arriba - 70, 1524, 90), "",
        Theme::textBody, Theme::textMuted(), Label::Align::Left);
    caption(explicacion, Explicacion);

    auto& marco = Ui::panel(canvas, "MarcoLista",
        Rect::centered(810, (arriba - 130) / 2 + 8, 1524, arriba - 170), Theme::background(), 0);
    auto& lista = Ui::scrollList(marco, "lista", Rect::fill(0), 12);
    pantalla.lista = lista.get<ScrollList>();
    auto& vacia = Ui::label(marco, "sinBorrados", Rect::fill(80), "", Theme::textLarge, Theme::textMuted());
    caption(vacia, Vacia);
    // Hidden until mostrar() knows whether there are deleted patients.
    vacia.setActive(false);
    pantalla.sinBorrados = &vacia;

    // Deleting for good asks once; the layer keeps presses from the screen.
    auto& velo = Ui::panel(canvas, "confirmarBorrado", Rect::fill(), Theme::text().withAlpha(0.45f), 0);
    // Without this, presses beside the dialog would reach the rows while a question is open.
    velo.get<Panel>()->setBlocksPresses(true);
    auto& dialogo = Ui::panel(velo, "Dialogo", Rect::centered(810, 540, 860, 420), Theme::surface());
    dialogo.get<Panel>()->setShadow(true);
    auto& pregunta = Ui::label(dialogo, "pregunta", Rect::anchored(0.5f, 1, 0, -140, 760, 200), "",
        Theme::textLarge, Theme::text(), Label::Align::Center);
    pantalla.pregunta = pregunta.get<Label>();
    auto& cancelar = Ui::button(dialogo, "CancelDeleteForGood",
        Rect::anchored(0.5f, 0, -200, 90, 380, Theme::buttonHeight), "", Button::Style::Secondary,
        Theme::textBody);
    cancelar.get<Button>()->onPress("CancelDeleteForGood", [&pantalla] { pantalla.CancelDeleteForGood(); });
    caption(cancelar, Cancelar);
    auto& confirmar
        = Ui::button(dialogo, "DeleteForGood", Rect::anchored(0.5f, 0, 200, 90, 380, Theme::buttonHeight), "",
            Button::Style::Danger, Theme::textBody);
    confirmar.get<Button>()->onPress("DeleteForGood", [&pantalla] { pantalla.DeleteForGood(); });
    // Uses the same words as the button in the row, so the dialog confirms exactly what was
    // pressed.
    caption(confirmar, BorrarDefinitivamente);
    velo.setActive(false);
    // AskDeleteForGood() does nothing while this pointer is null, so a patient cannot be chosen
    // for deletion without the dialog.
    pantalla.confirmarBorrado = &velo;
}
