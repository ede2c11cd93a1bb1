/*
 * Builds and runs the form that creates a patient, or edits and deletes the current one, depending
 * on the scene. buildScene lays out the widgets and leaves raw pointers to them in the component;
 * start then fills the lists and, when editing, loads the patient. A change in a dropdown runs
 * Dropdowns, which copies the date into strings and judges it. bSiguiente checks the input and
 * hands the record to the database, and guardado takes the answer and shows a notice or leaves
 * through bAtras. While m_guardando is set, saving again and leaving are refused.
 */
#include "screens/ScrearUsuario.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "platform/engine/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/NameText.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/Aviso.h"
#include "screens/Encabezado.h"
#include "screens/OpenMobileKeyboard.h"

#include <algorithm>

using namespace Platform;

namespace {

// 3 for the sex, 1 heading for the day, 13 for the month with its heading and 1 heading for the
// year: 3 + 1 + 13 + 1 = 18.
constexpr int partesDesplegables = 18;

// Option 0 is the placeholder, so the search begins at 1 and 0 can double as the answer for a text
// not in the list. Callers then treat not found and not chosen alike.
int opcionConTexto(Dropdown const& d, std::string const& texto)
{
    auto const& opciones = d.options();
    for (size_t i = 1; i < opciones.size(); ++i) {
        if (opciones[i] == texto)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

ScrearUsuario::ScrearUsuario()
{
    bind("Dropdowns", [this] { Dropdowns(); });
    bind("bSiguiente", [this] { bSiguiente(); });
    bind("bDelete", [this] { bDelete(); });
    bind("bAtras", [this] { bAtras(); });
    bind("PedirConfirmacionBorrado", [this] { PedirConfirmacionBorrado(); });
    bind("CancelarBorrado", [this] { CancelarBorrado(); });
    bind("CambiarTextos", [this] { CambiarTextos(); });
}

bool ScrearUsuario::modoCrear() const
{
    return engine().sceneName() == "S2crearUsuario";
}

void ScrearUsuario::start()
{
    if (auto* estado = EstadoJuego::estadoJuego; estado && estado->ensureDatabase())
        estado->acceso->prepareSaveInBackground();
    // Has to come before the days and years are added, because it empties the lists and puts the
    // heading at option 0. After it day n lands at option n, which Dropdowns relies on.
    CambiarTextos();
    if (ddDia) {
        for (int dia = 1; dia <= 31; ++dia)
            ddDia->addOption(Numbers::formatInt(dia));
    }
    if (ddAnyo) {
        int const thisYear = Clock::now().year;
        // Newest first, so a year y sits at option 1 + thisYear - y. With thisYear 2025, 2025 is
        // option 1 and 1960 is option 66.
        for (int anyo = thisYear; anyo >= 1900; --anyo)
            ddAnyo->addOption(Numbers::formatInt(anyo));
        // Most patients were born decades ago: the list opens at 1960, not at this year.
        ddAnyo->setOpeningOption(1 + thisYear - typicalBirthYear);
    }
    for (auto* o : soloEdicion)
        o->setActive(!modoCrear());
    // Only now, since the day and year are found by searching the filled lists.
    if (!modoCrear())
        cargarPaciente();
    // The checks rely on the working state matching the dropdowns, also when loading
    // selected nothing new.
    Dropdowns();
}

void ScrearUsuario::update(float)
{
    if (engine().backKeyWentDown() && !m_guardando)
        engine().loadScene("S1login");
    // The notice goes as soon as the form is complete, not only on the next save.
    if (faltanCampos && faltanCampos->activeSelf() && !faltanDatos())
        faltanCampos->setActive(false);
}

// Texts arrive as one string cut at semicolons and reach the labels by position, so the numbers
// given in buildScene and the order of the parts have to agree.
void ScrearUsuario::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado)
        return;
    for (auto* d : dDropdowns) {
        if (d)
            d->clearOptions();
    }
    auto partes = Text::split(estado->sCreateUserText, ';');
    int n = static_cast<int>(partes.size());
    auto poner = [&](Label* label, int indice) {
        if (label && indice >= 0 && indice < n)
            label->setText(partes[static_cast<size_t>(indice)]);
    };
    for (size_t k = 0; k < tTextos.size(); ++k)
        poner(tTextos[k], static_cast<int>(k));
    int e = static_cast<int>(editText.size());
    if (!modoCrear()) {
        // The edit texts are the last e parts. With 21 parts and the 4 labels of buildScene,
        // editText[0] takes part 17 and editText[3] part 20.
        for (int k = 0; k < e; ++k)
            poner(editText[static_cast<size_t>(k)], n - e + k);
    } else if (e > 2) {
        // Creating fills only the title, from three parts before the edit texts: 21 - 4 - 3 = 14,
        // the one number below 17 that buildScene gives to no label in tTextos.
        poner(editText[2], n - e - 3);
    }

    if (textoErrorGuardar)
        textoErrorGuardar->setText(estado->avisoDatos(6));
    if (textoPacienteBorrado)
        textoPacienteBorrado->setText(estado->avisoDatos(9));
    if (textoGuardarComoNuevo)
        textoGuardarComoNuevo->setText(estado->avisoDatos(10));

    auto opciones = Text::split(estado->sCreateUserDrop, ';');
    // The indices below are fixed, so a short text is padded with empty options instead of being
    // read past its end. Parts beyond the eighteenth are ignored.
    if (static_cast<int>(opciones.size()) < partesDesplegables) {
        Log::line("ScrearUsuario: the dropdown text has " + std::to_string(opciones.size())
            + " parts instead of " + std::to_string(partesDesplegables)
            + "; the missing options are left empty");
        opciones.resize(partesDesplegables);
    }
    if (ddSexo) {
        for (int i = 0; i <= 2; ++i)
            ddSexo->addOption(opciones[static_cast<size_t>(i)]);
    }
    if (ddDia)
        ddDia->addOption(opciones[3]);
    // Part 4 is the heading and parts 5 to 16 the months, so the option number is the month
    // itself: the third month, part 7, is option 3.
    if (ddMes) {
        for (int i = 4; i <= 16; ++i)
            ddMes->addOption(opciones[static_cast<size_t>(i)]);
    }
    if (ddAnyo)
        ddAnyo->addOption(opciones[17]);
}

// Turns the stored patient back into selections, the reverse of what bSiguiente puts together. A
// day or year that matches nothing falls back to option 0, so faltanDatos asks for it again.
void ScrearUsuario::cargarPaciente()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado)
        return;
    Usuario const& paciente = estado->usuarioActual;
    if (campoNombre)
        campoNombre->setText(paciente.nombre);
    auto piezas = Text::split(paciente.fechaNacimiento, '/');
    // Gives three pieces whatever was stored: an empty date ends as three empty texts, and all
    // three lists go to their placeholder.
    piezas.resize(3);
    if (ddDia)
        ddDia->setValue(opcionConTexto(*ddDia, piezas[0]));
    if (ddMes)
        ddMes->setValue(Numbers::parseInt(piezas[1]).value_or(0));
    if (ddAnyo)
        ddAnyo->setValue(opcionConTexto(*ddAnyo, piezas[2]));
    if (ddSexo)
        ddSexo->setValue(paciente.sexo);
    if (campoPatologia)
        campoPatologia->setText(paciente.patologia);
    if (campoObervaciones)
        campoObervaciones->setText(paciente.observaciones);
}

namespace {

std::string sinBlancos(std::string const& texto)
{
    auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    auto desde = std::find_if_not(texto.begin(), texto.end(), blanco);
    // base() turns the reverse iterator into the place just after the last non-blank. In a text of
    // blanks only, desde is the end and hasta the beginning, so the comparison below gives an
    // empty string.
    auto hasta = std::find_if_not(texto.rbegin(), texto.rend(), blanco).base();
    return desde < hasta ? std::string(desde, hasta) : std::string {};
}

} // namespace

void ScrearUsuario::AnyoEscrito(std::string const& texto)
{
    std::string anyo = sinBlancos(texto);
    // An emptied field is no error: the notice goes and the year chosen in the list stays.
    if (anyo.empty()) {
        if (anyoIncorrecto)
            anyoIncorrecto->setActive(false);
        return;
    }
    // Only four plain digits are looked up; anything else counts as option 0, the same as a year
    // outside the list. With 2025 as the newest year, "1975" gives option 51, while "75" and
    // "1850" give 0.
    bool cifras = anyo.size() == 4
        && std::all_of(anyo.begin(), anyo.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The list holds exactly the years that can be chosen, from this one back to 1900.
    int opcion = cifras && ddAnyo ? opcionConTexto(*ddAnyo, anyo) : 0;
    if (anyoIncorrecto)
        anyoIncorrecto->setActive(opcion == 0);
    if (opcion == 0)
        return;
    ddAnyo->setValue(opcion);
}

// Brings diaNac, mes, anyoNac and fechaMal in line with the three lists. bSiguiente reads them, so
// this has to run after a date list changes; start calls it once by hand.
void ScrearUsuario::Dropdowns()
{
    if (!ddDia || !ddMes || !ddAnyo)
        return;
    diaNac = ddDia->selectedText();
    anyoNac = ddAnyo->selectedText();
    mes = Numbers::formatInt(ddMes->value());
    // A year chosen in the list replaces whatever was typed.
    if (campoAnyo && sinBlancos(campoAnyo->text()) != anyoNac) {
        // Also reached when another list changes while a refused year is still typed: "1850"
        // differs from the selected text, so field and notice are both cleared.
        campoAnyo->setTextWithoutNotify({});
        if (anyoIncorrecto)
            anyoIncorrecto->setActive(false);
    }
    // An unchosen day or month counts as 0 and passes the test below, so an incomplete date is
    // left to faltanDatos. Day 31 with month 4 and day 30 with month 2 are refused; day 29 with
    // month 2 is not.
    int dia = ddDia->value();
    int m = ddMes->value();
    // Any year may hold a 29 February: the form does not know leap years.
    bool imposible = ((m == 4 || m == 6 || m == 9 || m == 11) && dia >= 31) || (m == 2 && dia >= 30);
    if (imposible && fechaIncorrecta)
        fechaIncorrecta->setActive(true);
    fechaMal = imposible;
}

// Option 0 is the placeholder, so a value of 0 means not chosen. A missing widget counts as
// missing data too, which is what lets bSiguiente use the lists unchecked once this has returned
// false.
bool ScrearUsuario::faltanDatos() const
{
    // A name of blanks or invisible characters only is no name.
    return !ddDia || !ddMes || !ddAnyo || !ddSexo || ddDia->value() == 0 || ddMes->value() == 0
        || ddAnyo->value() == 0 || ddSexo->value() == 0 || !campoNombre
        || NameText::clean(campoNombre->text()).empty();
}

// The date is judged before the completeness, and each of these checks returns with its own notice
// and nothing stored. A record that passes becomes the current patient, the form locks and
// guardado receives the outcome.
void ScrearUsuario::bSiguiente()
{
    // Once the patient is stored the form is leaving; a second press must not store it again.
    if (testActivo || m_guardado || m_guardando)
        return;
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso)
        return;
    // Stored as it shows: blanks at the ends, invisible characters and the way accents
    // were typed make no second patient. The field keeps what was typed.
    nombreUsuario = NameText::clean(campoNombre ? campoNombre->text() : std::string {});
    observaciones = campoObervaciones ? campoObervaciones->text() : std::string {};
    patologia = campoPatologia ? campoPatologia->text() : std::string {};
    if (fechaMal) {
        if (fechaIncorrecta)
            fechaIncorrecta->setActive(true);
        return;
    }
    if (faltanDatos()) {
        if (faltanCampos)
            faltanCampos->setActive(true);
        return;
    }

    // A new patient gets id -1 and the date in three parts. An edited one keeps its id and gets
    // the date joined, such as "7/3/1958", the form cargarPaciente splits again.
    Usuario paciente = modoCrear() || m_comoNuevo
        ? Usuario(-1, nombreUsuario, ddSexo->value(), patologia, observaciones, ddDia->selectedText(), mes,
            ddAnyo->selectedText())
        : Usuario(estado->usuarioActual.idUser, nombreUsuario, ddSexo->value(), patologia, observaciones,
            diaNac + "/" + mes + "/" + anyoNac);
    estado->setUsuario(paciente);
    // The database writes on the worker; the form says it is saving and holds until the answer.
    mostrarGuardando(true);
    // The lock above has to be set first: guardado releases it, and set afterwards it could stay
    // on for good. The weak handle lets an answer that finds the form gone do nothing.
    paciente.GuardarBBDD(*estado->acceso, [form = weak<ScrearUsuario>()](int idUser) {
        if (auto* f = form.get())
            f->guardado(idUser);
    });
}

// Releases the lock before anything else, so the form can be used again after a refusal. A
// negative id means the save failed.
void ScrearUsuario::guardado(int idUser)
{
    mostrarGuardando(false);
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso)
        return;
    if (idUser < 0) {
        // Only a name in use is the clinician's to change; a patient deleted meanwhile
        // can be stored anew; anything else is the storage's, and pressing Save again
        // once it is mended stores what was typed.
        auto fallo = estado->acceso->lastWriteFailure();
        bool repetido = fallo == AccessBBDD::WriteFailure::DuplicateName;
        bool borrado = fallo == AccessBBDD::WriteFailure::PatientGone;
        // All three notices are set on each refusal, on or off, so one left from an earlier
        // attempt goes and only the one that fits remains.
        if (nombreRepetido)
            nombreRepetido->setActive(repetido);
        // A name held by a patient in Recently deleted, which the list does not show: the
        // notice says where it is, so that it can be restored rather than made twice.
        if (repetido && tTextos.size() > 9 && tTextos[9]) {
            tTextos[9]->setText(estado->acceso->lastDuplicateIsDeleted()
                    ? Text::part(estado->sRecentlyDeleted, ';', 15)
                    : Text::part(estado->sCreateUserText, ';', 9));
        }
        if (pacienteBorrado)
            pacienteBorrado->setActive(borrado);
        if (errorGuardar)
            errorGuardar->setActive(!repetido && !borrado);
        // The new patient was not stored, so the current one stays without an id; bDelete reads -1
        // as nothing to delete.
        if (modoCrear() || m_comoNuevo)
            estado->usuarioActual.idUser = -1;
        return;
    }
    if (modoCrear() || m_comoNuevo)
        estado->usuarioActual.idUser = idUser;
    // Blocks a further Save during the short wait for bAtras. m_guardando is already off by then;
    // otherwise bAtras would return without leaving.
    m_guardado = true;
    invoke("bAtras", 0.3);
}

void ScrearUsuario::mostrarGuardando(bool guardando)
{
    m_guardando = guardando;
    if (botonGuardar)
        botonGuardar->setInteractable(!guardando);
    auto* estado = EstadoJuego::estadoJuego;
    // tTextos[5] is the caption of the Save button, set by number in buildScene. Restoring takes
    // part 5 again, the same part CambiarTextos gave it.
    if (estado && tTextos.size() > 5 && tTextos[5]) {
        tTextos[5]->setText(guardando ? estado->avisoDatos(14) : Text::part(estado->sCreateUserText, ';', 5));
    }
}

void ScrearUsuario::GuardarComoNuevo()
{
    if (modoCrear() || m_guardando)
        return;
    if (pacienteBorrado)
        pacienteBorrado->setActive(false);
    // Stays set from here on: if this save is refused, the next press of Save still stores a new
    // patient instead of writing to the one that is gone.
    m_comoNuevo = true;
    bSiguiente();
}

void ScrearUsuario::PedirConfirmacionBorrado()
{
    if (pConfirmarBorrado && !modoCrear() && !m_guardando)
        pConfirmarBorrado->setActive(true);
}

void ScrearUsuario::CancelarBorrado()
{
    if (pConfirmarBorrado)
        pConfirmarBorrado->setActive(false);
}

void ScrearUsuario::bDelete()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (estado && estado->acceso && !modoCrear() && estado->usuarioActual.idUser >= 0) {
        // Into Recently deleted, from where it can be restored with all its sessions.
        if (estado->acceso->deactivateUser(estado->usuarioActual.idUser, Clock::nowMs()))
            estado->setUsuario(Usuario(-1, "", 0, "", "", ""));
        else
            Log::line("ScrearUsuario: the patient could not be deleted; it stays in the list");
    }
    bAtras();
}

void ScrearUsuario::bAtras()
{
    // What is being saved is not left behind unanswered.
    if (m_guardando)
        return;
    engine().loadScene("S2buscarUsuario");
}

// Positions in the card are centres, with y counted upwards: the name field at 740 lies under its
// title at 814. Texts are tied to their labels by number here and filled in later by
// CambiarTextos.
void ScrearUsuario::buildScene(Object& root)
{
    CambioEscena::addTo(root);
    auto& canvas = root.addChild("Canvas");
    auto& form = canvas.add<ScrearUsuario>();
    auto registrar = [](std::vector<Label*>& lista, Object& o, char const* campo, int indice) {
        o.setName(std::string(campo) + "[" + std::to_string(indice) + "]");
        // Labels may register in any order; the vector grows to fit and the gaps hold null. Number
        // 14 is never registered, so tTextos[14] stays null and CambiarTextos has to skip it.
        if (lista.size() <= static_cast<size_t>(indice))
            lista.resize(indice + 1, nullptr);
        lista[static_cast<size_t>(indice)] = o.get<Label>();
    };
    auto texto = [&](Object& o, int i) { registrar(form.tTextos, o, "tTextos", i); };
    auto edicion = [&](Object& o, int i) { registrar(form.editText, o, "editText", i); };
    auto leyenda = [&](Object& boton, int i) { texto(*boton.children().front(), i); };
    auto titulo = [&](Object& parent, int i, float x, float y, float w) {
        auto& l = Ui::label(parent, "", Rect::centered(x, y, w, 44), "", Theme::textBody, Theme::textMuted(),
            Label::Align::Left);
        l.get<Label>()->setBold(true);
        texto(l, i);
    };

    auto cabecera = Encabezado::build(canvas, "bAtras", "editText[2]");
    edicion(cabecera.titulo->object(), 2);
    cabecera.atras->get<Button>()->onPress("bAtras", [&form] { form.bAtras(); });
    leyenda(*cabecera.atras, 6);

    auto& tarjeta = Ui::panel(canvas, "Formulario", Rect::centered(810, 480, 1524, 864), Theme::surface());
    tarjeta.get<Panel>()->setShadow(true);
    // Two columns inside the card, 684 units wide, from x 48 and x 792.
    float izquierda = 48 + 342;
    float derecha = 792 + 342;

    titulo(tarjeta, 0, izquierda, 814, 684);
    auto& nombre = Ui::inputField(tarjeta, "campoNombre", Rect::centered(izquierda, 740, 684, 88));
    nombre.add<OpenMobileKeyboard>();
    form.campoNombre = nombre.get<InputField>();
    form.campoNombre->setCharacterLimit(120);
    texto(*nombre.children().front(), 11);

    titulo(tarjeta, 1, izquierda, 644, 684);
    auto desplegable = [&](char const* campo, float x, float w) -> Dropdown* {
        auto& o = Ui::dropdown(tarjeta, campo, Rect::centered(x, 570, w, 88));
        auto* d = o.get<Dropdown>();
        // Makes option 0 a heading rather than a choice, which the tests for 0 in faltanDatos and
        // the search from 1 in opcionConTexto depend on.
        d->setFirstOptionIsPlaceholder(true);
        d->onValueChanged("Dropdowns", [&form](int) { form.Dropdowns(); });
        return d;
    };
    // The three lists fill the column: 190 + 16 + 288 + 16 + 174 = 684. The year is placed from
    // the right edge, so its centre is 48 + 684 - 87 = 645.
    form.ddDia = desplegable("ddDia", 48 + 95, 190);
    form.ddMes = desplegable("ddMes", 48 + 190 + 16 + 144, 288);
    form.ddAnyo = desplegable("ddAnyo", 48 + 684 - 87, 174);

    // Under the year list, a field to type the year in instead of scrolling to it.
    auto& escribaAnyo = Ui::label(tarjeta, "", Rect::centered(48 + 247, 466, 494, 88), "", Theme::textBody,
        Theme::textMuted(), Label::Align::Right);
    texto(escribaAnyo, 15);
    auto& anyo = Ui::inputField(tarjeta, "campoAnyo", Rect::centered(48 + 684 - 87, 466, 174, 88));
    anyo.add<OpenMobileKeyboard>();
    form.campoAnyo = anyo.get<InputField>();
    form.campoAnyo->setCharacterLimit(8);
    form.campoAnyo->onEndEdit("AnyoEscrito", [&form](std::string const& t) { form.AnyoEscrito(t); });
    auto& anyoMal = tarjeta.addChild("anyoIncorrecto", Rect::centered(izquierda, 378, 684, 84));
    texto(Ui::label(anyoMal, "", Rect::fill(), "", Theme::textBody, Theme::danger(), Label::Align::Left), 16);
    anyoMal.setActive(false);
    form.anyoIncorrecto = &anyoMal;

    titulo(tarjeta, 2, izquierda, 302, 684);
    auto& sexo = Ui::dropdown(tarjeta, "ddSexo", Rect::centered(48 + 170, 230, 340, 88));
    form.ddSexo = sexo.get<Dropdown>();
    form.ddSexo->setFirstOptionIsPlaceholder(true);
    form.ddSexo->onValueChanged("Dropdowns", [&form](int) { form.Dropdowns(); });
    // CambiarTextos empties exactly these lists; one left out would gain its options twice when
    // the texts are set again.
    form.dDropdowns = { form.ddSexo, form.ddDia, form.ddMes, form.ddAnyo };

    titulo(tarjeta, 3, derecha, 814, 684);
    auto& patologia = Ui::inputField(tarjeta, "campoPatologia", Rect::centered(derecha, 740, 684, 88));
    patologia.add<OpenMobileKeyboard>();
    form.campoPatologia = patologia.get<InputField>();
    form.campoPatologia->setCharacterLimit(200);
    texto(*patologia.children().front(), 12);
    titulo(tarjeta, 4, derecha, 644, 684);
    auto& observaciones = Ui::inputField(tarjeta, "campoObervaciones", Rect::centered(derecha, 570, 684, 88));
    observaciones.add<OpenMobileKeyboard>();
    form.campoObervaciones = observaciones.get<InputField>();
    form.campoObervaciones->setCharacterLimit(400);
    texto(*observaciones.children().front(), 13);

    // The notices stack in the right column, each in its own place, so that two can show.
    Label* mensaje = nullptr;
    // Each build leaves its message label in mensaje, so it has to be taken before the next build
    // replaces it.
    form.fechaIncorrecta
        = &Aviso::build(tarjeta, "fechaIncorrecta", Rect::centered(derecha, 430, 684, 96), &mensaje);
    texto(mensaje->object(), 7);
    form.faltanCampos
        = &Aviso::build(tarjeta, "faltanCampos", Rect::centered(derecha, 320, 684, 96), &mensaje);
    texto(mensaje->object(), 8);
    form.nombreRepetido
        = &Aviso::build(tarjeta, "nombreRepetido", Rect::centered(derecha, 198, 684, 124), &mensaje);
    texto(mensaje->object(), 9);
    // In the same place: it and the name notice never apply together.
    form.errorGuardar
        = &Aviso::build(tarjeta, "errorGuardar", Rect::centered(derecha, 198, 684, 124), &mensaje);
    form.textoErrorGuardar = mensaje;
    // Taller, for the button under its message; it covers the other notices' places, and
    // none of them applies while the patient is gone.
    form.pacienteBorrado
        = &Aviso::build(tarjeta, "pacienteBorrado", Rect::centered(derecha, 270, 684, 216), &mensaje);
    mensaje->object().setRect({ { 0, 0 }, { 1, 1 }, { -34, 40 }, { -120, -100 }, { 0.5f, 0.5f } });
    form.textoPacienteBorrado = mensaje;
    auto& comoNuevo = Ui::button(*form.pacienteBorrado, "bGuardarComoNuevo",
        Rect::anchored(0, 0, 24 + 200, 56, 400, 80), "", Button::Style::Primary);
    comoNuevo.get<Button>()->onPress("GuardarComoNuevo", [&form] { form.GuardarComoNuevo(); });
    form.textoGuardarComoNuevo = comoNuevo.get<Button>()->caption();

    auto& guardar = Ui::button(
        tarjeta, "bSiguiente", Rect::centered(1524 - 48 - 150, 80, 300, 96), "", Button::Style::Primary);
    guardar.get<Button>()->onPress("bSiguiente", [&form] { form.bSiguiente(); });
    form.botonGuardar = guardar.get<Button>();
    // mostrarGuardando changes this caption as tTextos[5], so the number must not move.
    leyenda(guardar, 5);
    auto& borrar = Ui::button(tarjeta, "PedirConfirmacionBorrado", Rect::centered(48 + 170, 80, 340, 96), "",
        Button::Style::Secondary, Theme::textBody);
    borrar.get<Button>()->onPress("PedirConfirmacionBorrado", [&form] { form.PedirConfirmacionBorrado(); });
    edicion(*borrar.children().front(), 0);
    form.soloEdicion.push_back(&borrar);

    // The confirmation lies over the whole screen and takes every press while it shows.
    auto& velo = Ui::panel(canvas, "pConfirmarBorrado", Rect::fill(), Theme::text().withAlpha(0.45f), 0);
    velo.get<Panel>()->setBlocksPresses(true);
    auto& dialogo = Ui::panel(velo, "Dialogo", Rect::centered(810, 540, 820, 400), Theme::surface());
    dialogo.get<Panel>()->setShadow(true);
    auto& pregunta = Ui::label(dialogo, "", Rect::anchored(0.5f, 1, 0, -130, 700, 180), "", Theme::textLarge,
        Theme::text(), Label::Align::Left);
    edicion(pregunta, 1);
    auto& cancelar = Ui::button(dialogo, "CancelarBorrado", Rect::anchored(0.5f, 0, -180, 90, 320, 96), "",
        Button::Style::Secondary, Theme::textBody);
    cancelar.get<Button>()->onPress("CancelarBorrado", [&form] { form.CancelarBorrado(); });
    leyenda(cancelar, 10);
    auto& confirmar = Ui::button(dialogo, "bDelete", Rect::anchored(0.5f, 0, 180, 90, 320, 96), "",
        Button::Style::Danger, Theme::textBody);
    confirmar.get<Button>()->onPress("bDelete", [&form] { form.bDelete(); });
    edicion(*confirmar.children().front(), 3);
    // Hidden until PedirConfirmacionBorrado shows it; CambiarTextos still fills its labels, which
    // it reaches by pointer.
    velo.setActive(false);
    form.pConfirmarBorrado = &velo;
}
