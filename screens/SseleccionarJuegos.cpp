/*
 * Runs a choice in two steps, first the exercises and then the arm, and turns it into a stored
 * session. buildScene lays out both steps, the notices and the information panel; start resolves
 * the picture paths and registers for the messages "cbJuego" and "infoJuego", which carry an
 * exercise id as text. That id is also the index into cbActivados, gif, miniaturas and the text
 * lists, so all of them must keep the order of the cards. bSiguiente moves to the arm step and,
 * pressed there, creates the session, gives the patient its exercises, updates the sequencer and
 * only then navigates.
 */
#include "screens/SseleccionarJuegos.h"

#include "core/EstadoJuego.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MessageBus.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/Aviso.h"
#include "screens/Encabezado.h"
#include "screens/Gif.h"
#include "screens/JuegoSeleccionado.h"
#include "screens/OpenHyperlinks.h"
#include "screens/SessionNavigation.h"
#include "screens/infoJuego.h"

#include <algorithm>

using namespace Platform;

namespace {

// Collects depth first, in the order of the children. checkAll relies on this: the six cards come
// first, so position k is exercise k.
void togglesBajo(Object& o, std::vector<Toggle*>& out)
{
    for (auto const& child : o.children()) {
        if (auto* t = child->get<Toggle>())
            out.push_back(t);
        togglesBajo(*child, out);
    }
}

// Frames are numbered from 0: "tapping" with 4 gives previews/tapping_0.png to
// previews/tapping_3.png. The paths are relative; start turns them into resource paths.
std::vector<std::string> fotogramas(char const* nombre, int cuantos)
{
    std::vector<std::string> lista;
    for (int i = 0; i < cuantos; ++i)
        lista.push_back(std::string("previews/") + nombre + "_" + std::to_string(i) + ".png");
    return lista;
}

char const* const manoDerecha = "previews/mano_derecha.png";
char const* const manoIzquierda = "previews/mano_izquierda.png";

} // namespace

// Lists the first frame of each exercise and both hand drawings, the pictures that start puts on
// the cards and arm buttons. The names repeat those in buildScene and must change together with
// them.
std::vector<std::string> SseleccionarJuegos::picturesShownAtStart()
{
    std::vector<std::string> pictures;
    for (auto const* nombre : { "tapping", "dedos", "pinza", "flexoextension", "grafo", "coordinacion" })
        pictures.push_back(fotogramas(nombre, 1).front());
    pictures.push_back(manoDerecha);
    pictures.push_back(manoIzquierda);
    return pictures;
}

SseleccionarJuegos::SseleccionarJuegos()
{
    bind("bSiguiente", [this] { bSiguiente(); });
    bind("bAtras", [this] { bAtras(); });
    bind("CloseCoroutine", [this] { CloseCoroutine(); });
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("irInicio", [this] { irInicio(); });
    MessageBus::bindReceiver(*this, "cbJuego", [this](Notification const& n) { cbJuego(n); });
    MessageBus::bindReceiver(*this, "infoJuego", [this](Notification const& n) { infoJuego(n); });
}

void SseleccionarJuegos::start()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (estado) {
        estado->escena = 0;
        estado->ensureDatabase();
    }
    CambiarTextos();
    MessageBus::instance().registerFor(*this, "cbJuego");
    MessageBus::instance().registerFor(*this, "infoJuego");
    // All exercises start chosen, matching the cards, which buildScene creates with true. cbJuego
    // flips these flags without reading the box, so the two must agree from the beginning.
    cbActivados.assign(static_cast<size_t>(cantidadDeJuegos), true);
    gif.clear();
    // The order of this list fixes the exercise id of each animation: gifToques is 0 and gifPurdue
    // is 5. Empty and absolute paths are kept; the others are looked up among the resources.
    for (auto const* frames : { &gifToques, &gifMovAnal, &gifPinza, &gifExt, &gifGrafo, &gifPurdue }) {
        std::vector<std::string> rutas;
        for (auto const& f : *frames)
            rutas.push_back(f.empty() || f.front() == '/' ? f : engine().services().resourcePath(f));
        gif.push_back(std::move(rutas));
    }
    for (size_t k = 0; k < miniaturas.size() && k < gif.size(); ++k) {
        if (miniaturas[k] && !gif[k].empty())
            miniaturas[k]->setPicture(gif[k].front());
    }
    for (auto& [imagen, archivo] : dibujosBrazo)
        imagen->setPicture(engine().services().resourcePath(archivo));
}

void SseleccionarJuegos::update(float)
{
    // The back key leaves from either step, whereas bAtras goes from the arm step back to the
    // cards first.
    if (engine().backKeyWentDown())
        engine().loadScene("S1login");
}

void SseleccionarJuegos::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado)
        return;
    m_partes = Text::split(estado->sSelectGame, ';');
    int n = static_cast<int>(m_partes.size());
    int l = static_cast<int>(tTextos.size());
    // Answers "" for an index outside the text, so a short dictionary entry blanks labels, and n -
    // 3 may be negative below without harm.
    auto parte = [&](int i) { return i >= 0 && i < n ? m_partes[static_cast<size_t>(i)] : std::string {}; };
    for (int k = 0; k < l; ++k) {
        if (tTextos[static_cast<size_t>(k)])
            tTextos[static_cast<size_t>(k)]->setText(parte(k));
    }
    // The group's page is linked only where its address is set.
    if (l > 11 && tTextos[11]) {
        // The loop above has just put the dictionary's text back into this label, so the link is
        // made from that text on each call.
        auto direccion = SessionNavigation::direccionDelGrupo(engine().services());
        tTextos[11]->object().setActive(!direccion.empty());
        if (!direccion.empty())
            tTextos[11]->setText(SessionNavigation::conEnlace(tTextos[11]->text(), direccion));
    }
    // The exercise texts follow those of the labels, three per exercise, from one past index l.
    // With the twelve labels of buildScene, exercise 0 has its name in part 13, its description in
    // 14 and its goal in 15; exercise 5 has 28, 29 and 30. A new entry in tTextos therefore shifts
    // where these are read.
    listaInfoJuego.assign(6, {});
    listaGoalJuego.assign(6, {});
    listaNombreJuego.assign(6, {});
    for (int k = 0; k < 6; ++k) {
        listaNombreJuego[static_cast<size_t>(k)] = parte(l + 1 + 3 * k);
        if (auto* juego = engine().find("Juego" + std::to_string(k))) {
            if (auto* label = juego->getInChildren<Label>())
                label->setText(listaNombreJuego[static_cast<size_t>(k)]);
        }
        listaInfoJuego[static_cast<size_t>(k)] = parte(l + 2 + 3 * k);
        listaGoalJuego[static_cast<size_t>(k)] = parte(l + 3 + 3 * k);
    }
    // The last three parts are counted from the end: the two headings of the information panel,
    // then the caption of its close button.
    if (tTitleInfo)
        tTitleInfo->setText(parte(n - 3));
    if (tTitleGoal)
        tTitleGoal->setText(parte(n - 2));
    // Label 3 is that close button. The loop gave it part 3, which is really the title of the arm
    // step used by bSiguiente, so it is replaced here.
    if (l > 3 && tTextos[3])
        tTextos[3]->setText(parte(n - 1));
}

bool SseleccionarJuegos::enPasoBrazo() const
{
    // The step is not stored anywhere else: it is the arm panel's own active flag, so showing or
    // hiding that panel changes what bSiguiente and bAtras do.
    return pFondoBrazo && pFondoBrazo->activeSelf();
}

std::vector<Button*> SseleccionarJuegos::botonesBrazo() const
{
    std::vector<Button*> botones;
    if (!pFondoBrazo)
        return botones;
    // Walks in the order of creation, so the right arm's button is first and the left arm's
    // second, as bBrazo expects.
    std::function<void(Object&)> walk = [&](Object& o) {
        for (auto const& child : o.children()) {
            if (auto* b = child->get<Button>())
                botones.push_back(b);
            walk(*child);
        }
    };
    walk(*pFondoBrazo);
    return botones;
}

void SseleccionarJuegos::cbJuego(Notification const& notification)
{
    // checkAll writes the flags itself; a flip arriving from one of its boxes would undo what it
    // has just set.
    if (checkAllRunning)
        return;
    auto const* texto = notification.get<std::string>();
    auto id = texto ? Numbers::parseInt(*texto) : std::nullopt;
    if (!id || *id < 0 || *id >= static_cast<int>(cbActivados.size())) {
        Log::line("SseleccionarJuegos: a check box without an exercise id changed; it is ignored");
        return;
    }
    // Enabled even if this change cleared the last box; bSiguiente shows avisoNinguno when nothing
    // is chosen.
    if (butSiguiente)
        butSiguiente->setInteractable(true);
    cbActivados[static_cast<size_t>(*id)] = !cbActivados[static_cast<size_t>(*id)];
    // Check-all shows whether every flag is set. It is changed without notifying, since its
    // handler is checkAll, which would overwrite the single choice just made.
    if (toggleTodos)
        toggleTodos->setIsOnWithoutNotify(
            std::all_of(cbActivados.begin(), cbActivados.end(), [](bool b) { return b; }));
}

void SseleccionarJuegos::checkAll(bool isOn)
{
    checkAllRunning = true;
    if (butSiguiente)
        butSiguiente->setInteractable(isOn);
    // The check-all box hangs under the same panel but was added after the cards, at position 6,
    // so the loop, which ends at 5, does not touch it.
    std::vector<Toggle*> casillas;
    if (pFondoGris)
        togglesBajo(*pFondoGris, casillas);
    for (int k = 0; k < 6 && k < static_cast<int>(cbActivados.size()); ++k) {
        cbActivados[static_cast<size_t>(k)] = isOn;
        if (k < static_cast<int>(casillas.size()))
            casillas[static_cast<size_t>(k)]->setIsOn(isOn);
    }
    checkAllRunning = false;
}

void SseleccionarJuegos::infoJuego(Notification const& notification)
{
    auto const* texto = notification.get<std::string>();
    auto id = texto ? Numbers::parseInt(*texto) : std::nullopt;
    // Only ids 0 to 5 have texts. CambiarTextos fills the three lists, and start calls it before
    // registering for this message.
    if (!id || *id < 0 || *id >= 6) {
        Log::line(
            "SseleccionarJuegos: an information button without an exercise id was pressed; it is ignored");
        return;
    }
    auto k = static_cast<size_t>(*id);
    if (tInfoJuego)
        tInfoJuego->setText(listaInfoJuego[k]);
    if (tGoalJuego)
        tGoalJuego->setText(listaGoalJuego[k]);
    if (tNombreInfo)
        tNombreInfo->setText(listaNombreJuego[k]);
    // One preview at a time: a new one replaces the one that runs, so that two never
    // fight over the picture.
    if (imGif) {
        if (auto* preview = imGif->object().get<Gif>()) {
            // An exercise without frames gets an empty list, so the previous exercise's pictures
            // do not stay in the preview.
            preview->textures = k < gif.size() ? gif[k] : std::vector<std::string> {};
            preview->reiniciar();
            // Remembered so that CloseCoroutine can stop the preview when the panel is closed;
            // until a first one has run there is nothing to stop.
            lastRoutine = preview;
        }
    }
    if (pInfoJuego)
        pInfoJuego->setActive(true);
}

void SseleccionarJuegos::CloseCoroutine()
{
    if (lastRoutine)
        lastRoutine->detener();
}

void SseleccionarJuegos::bBrazo(int i)
{
    if (butSiguiente)
        butSiguiente->setInteractable(true);
    auto botones = botonesBrazo();
    if (botones.size() < 2)
        return;
    // 0 is the left arm and other values the right. bBrazo(1) marks button 0 as chosen and
    // disables it, frees button 1 and stores "D". The chosen button cannot be pressed again, while
    // the other stays open for a change of mind.
    bool derecho = i != 0;
    botones[0]->setInteractable(!derecho);
    botones[0]->setChosen(derecho);
    botones[1]->setInteractable(derecho);
    botones[1]->setChosen(!derecho);
    brazo = derecho ? "D" : "I";
    if (auto* estado = EstadoJuego::estadoJuego)
        estado->usuarioActual.setBrazo(brazo);
}

void SseleccionarJuegos::bSiguiente()
{
    // The first press only changes the step. Both arm buttons are reset and Next is disabled until
    // bBrazo enables it, so an arm has to be pressed each time this step is entered, even after
    // going back to the cards.
    if (!enPasoBrazo()) {
        for (auto* b : botonesBrazo()) {
            b->setInteractable(true);
            b->setChosen(false);
        }
        if (auto* titulo = engine().findComponent<Label>("Titulo"); titulo && m_partes.size() > 3)
            titulo->setText(m_partes[3]);
        if (pFondoGris)
            pFondoGris->setActive(false);
        if (pFondoBrazo)
            pFondoBrazo->setActive(true);
        if (butSiguiente)
            butSiguiente->setInteractable(false);
        return;
    }

    // The navigation waits a moment before it leaves; a second press meanwhile must not
    // store a second session.
    if (m_confirmado)
        return;
    // Rebuilt from the flags at each attempt, in rising order of id: flags set at 0, 2 and 5 give
    // the list 0, 2, 5.
    IDjuegos.clear();
    for (size_t k = 0; k < cbActivados.size(); ++k) {
        if (cbActivados[k])
            IDjuegos.push_back(static_cast<int>(k));
    }
    if (IDjuegos.empty()) {
        if (avisoNinguno)
            avisoNinguno->setActive(true);
        return;
    }
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || !estado->acceso)
        return;
    Usuario& paciente = estado->usuarioActual;
    // The exercises and the arm are set on the patient before CrearSesion is called on it.
    paciente.setListaIDJuegos(IDjuegos);
    paciente.setBrazo(brazo);
    int idSesion = paciente.CrearSesion(*estado->acceso);
    // Nothing is measured under a session that the database did not store: the results
    // would be saved where no screen ever shows them.
    if (idSesion <= 0) {
        Log::line("SseleccionarJuegos: the database did not store the session (id " + std::to_string(idSesion)
            + "); the session is not started");
        // Takes the failed session off the patient again. m_confirmado is still false and Next
        // stays enabled, so another press tries to store it once more.
        paciente.setSesion(-1);
        paciente.setListaJuegos({});
        if (avisoSesion)
            avisoSesion->setActive(true);
        return;
    }
    std::vector<Ejercicio> lista;
    // Each exercise carries the id of the session: ids 0 and 2 in session 17 become (0, 17) and
    // (2, 17). This has to wait for CrearSesion, which supplies that id.
    for (int id : IDjuegos)
        lista.emplace_back(id, idSesion);
    paciente.setListaJuegos(lista);
    // Set after the session is stored and not before, so that a failed attempt does not block the
    // next one.
    m_confirmado = true;
    if (avisoSesion)
        avisoSesion->setActive(false);
    if (butSiguiente)
        butSiguiente->setInteractable(false);
    // The sequencer is updated once the patient has the new list, and before the navigation asks
    // for the next exercise.
    if (auto* control = ControlEjercicios::controlEjercicios)
        control->ActualizarEjercicios();
    else
        Log::line("SseleccionarJuegos: there is no exercise sequencer in this scene");
    if (auto* navegacion = engine().findComponent<CambioEscena>("CambioEscena"))
        navegacion->SiguienteEjercicio();
}

void SseleccionarJuegos::bAtras()
{
    if (enPasoBrazo()) {
        if (auto* titulo = engine().findComponent<Label>("Titulo"); titulo && !m_partes.empty())
            titulo->setText(m_partes[0]);
        if (pFondoGris)
            pFondoGris->setActive(true);
        if (pFondoBrazo)
            pFondoBrazo->setActive(false);
        // bSiguiente may have left the button disabled for want of an arm; on the cards it must
        // work again. The check boxes keep their state.
        if (butSiguiente)
            butSiguiente->setInteractable(true);
        return;
    }
    invoke("irInicio", 0.3);
}

void SseleccionarJuegos::irInicio()
{
    engine().loadScene("S1login");
}

void SseleccionarJuegos::buildScene(Object& root)
{
    root.addChild("ControlEjercicios").add<ControlEjercicios>();
    root.addChild("Datos").add<DatosQueGuardar>();
    CambioEscena::addTo(root);
    auto& canvas = root.addChild("Canvas");
    auto& pantalla = canvas.add<SseleccionarJuegos>();
    // Grows the list to the index, because the labels are registered out of order. The index is
    // the part of sSelectGame that the label shows.
    auto registrar = [&pantalla](Label* label, int indice) {
        if (pantalla.tTextos.size() <= static_cast<size_t>(indice))
            pantalla.tTextos.resize(indice + 1, nullptr);
        pantalla.tTextos[static_cast<size_t>(indice)] = label;
    };
    auto texto = [&](Object& o, int indice) {
        o.setName("tTextos[" + std::to_string(indice) + "]");
        registrar(o.get<Label>(), indice);
    };
    auto leyenda = [&](Object& boton, int indice) { texto(*boton.children().front(), indice); };

    auto cabecera = Encabezado::build(canvas, "bAtras", "Titulo");
    // Registered without texto, which would rename the object: bSiguiente and bAtras find this
    // label by the name "Titulo".
    registrar(cabecera.titulo, 0);
    cabecera.atras->get<Button>()->onPress("bAtras", [&pantalla] { pantalla.bAtras(); });
    leyenda(*cabecera.atras, 1);

    // Step 1: the six exercise cards, three by two, then check-all.
    auto& gris = canvas.addChild("pFondoGris");
    pantalla.pFondoGris = &gris;
    pantalla.gifToques = fotogramas("tapping", 4);
    pantalla.gifMovAnal = fotogramas("dedos", 4);
    pantalla.gifPinza = fotogramas("pinza", 4);
    pantalla.gifExt = fotogramas("flexoextension", 4);
    pantalla.gifGrafo = fotogramas("grafo", 4);
    pantalla.gifPurdue = fotogramas("coordinacion", 4);
    // Each card: the preview's first frame on top; the check box, the name and the
    // information button along the bottom.
    for (int k = 0; k < 6; ++k) {
        // Cards are 492 by 300 and set 516 and 324 apart, which leaves gaps of 24. Card 4 is in
        // column 1 of the second row, at x = 294 + 516 = 810 and y = 762 - 324 = 438.
        float x = 294 + static_cast<float>(k % 3) * 516;
        float y = 762 - static_cast<float>(k / 3) * 324;
        auto id = std::to_string(k);
        auto& juego = Ui::toggle(gris, "Juego" + id, Rect::centered(x, y, 492, 300), "", true,
            Toggle::Style::Card, Theme::textBody + 4);
        juego.setTag(id);
        auto* casilla = juego.get<Toggle>();
        casilla->setBoxAt({ Toggle::cardPadding + Toggle::boxSize / 2, 62 });
        auto& seleccion = juego.add<JuegoSeleccionado>();
        casilla->onValueChanged(
            "cbJuegos", [&seleccion](bool on) { seleccion.cbJuegos(on); }, id);
        auto* nombre = juego.children().front()->get<Label>();
        // Three lines at the smallest size hold the longest name, under the preview.
        nombre->object().setRect(Rect::anchored(0, 0, 96 + 150, 64, 300, 112));
        nombre->setBold(true);
        auto& vista = Ui::image(juego, "Vista" + id, Rect::anchored(0.5f, 1, 0, -100, 440, 164), "");
        // Added in card order, so start can pair miniaturas[k] with gif[k].
        pantalla.miniaturas.push_back(vista.get<Image>());
        auto& info = Ui::button(juego, "bInfoJuego" + id, Rect::anchored(1, 0, -58, 62, 68, 68), "i",
            Button::Style::Secondary, Theme::textLarge);
        info.get<Button>()->setRadius(32);
        // The leading :: selects the component class; inside this class the plain name infoJuego
        // means the method.
        auto& explica = info.add<::infoJuego>();
        info.get<Button>()->onPress(
            "bInfoJuego", [&explica] { explica.bInfoJuego(); }, id);
    }
    auto& todos = Ui::toggle(gris, "checkAll", Rect::centered(48 + 200, 120, 400, 90), "", true);
    todos.get<Toggle>()->onValueChanged("checkAll", [&pantalla](bool on) { pantalla.checkAll(on); });
    pantalla.toggleTodos = todos.get<Toggle>();
    texto(*todos.children().front(), 6);
    auto& pista = Ui::label(gris, "", Rect::centered(820, 120, 700, 110), "", Theme::textSmall + 2,
        Theme::textMuted(), Label::Align::Left);
    texto(pista, 7);

    // Step 2: the arm. The first button is the right arm, drawn on the right.
    auto& brazos = canvas.addChild("pFondoBrazo");
    pantalla.pFondoBrazo = &brazos;
    auto& pistaBrazo
        = Ui::label(brazos, "", Rect::centered(810, 850, 1200, 90), "", Theme::textBody, Theme::textMuted());
    texto(pistaBrazo, 8);
    auto brazo = [&](int i, float x, char const* mano, int indiceTexto) {
        auto arg = std::to_string(i);
        auto& b = Ui::button(brazos, "bBrazo(" + arg + ")", Rect::centered(x, 540, 460, 420), "",
            Button::Style::Secondary, Theme::textLarge);
        b.get<Button>()->onPress(
            "bBrazo", [&pantalla, i] { pantalla.bBrazo(i); }, arg);
        // Moves the caption to the lower edge of the button to leave the upper part for the
        // drawing of the hand.
        b.children().front()->setRect(Rect::anchored(0.5f, 0, 0, 60, 420, 70));
        leyenda(b, indiceTexto);
        auto& dibujo
            = Ui::image(b, std::string("Mano") + arg, Rect::anchored(0.5f, 1, 0, -160, 260, 260), "");
        pantalla.dibujosBrazo.emplace_back(dibujo.get<Image>(), mano);
    };
    // The right arm has to be created first, whatever its place on the screen: bBrazo takes the
    // first button found as the right one.
    brazo(1, 810 + 260, manoDerecha, 4);
    brazo(0, 810 - 260, manoIzquierda, 5);
    brazos.setActive(false);

    auto& siguiente = Ui::button(canvas, "butSiguiente", Rect::anchored(1, 0, -48 - 170, 100, 340, 104), "");
    siguiente.get<Button>()->onPress("bSiguiente", [&pantalla] { pantalla.bSiguiente(); });
    leyenda(siguiente, 2);
    pantalla.butSiguiente = siguiente.get<Button>();

    // Each Aviso::build call sets this pointer to its own message label, so the label is
    // registered before the next call replaces it.
    Label* mensaje = nullptr;
    pantalla.avisoSesion
        = &Aviso::build(canvas, "avisoSesion", Rect::anchored(0, 0, 48 + 560, 100, 1120, 104), &mensaje);
    texto(mensaje->object(), 9);
    pantalla.avisoNinguno
        = &Aviso::build(canvas, "avisoNinguno", Rect::anchored(0, 0, 48 + 560, 100, 1120, 104), &mensaje);
    texto(mensaje->object(), 10);

    // The information panel lies over everything while it shows.
    auto& velo = Ui::panel(canvas, "pInfoJuego", Rect::fill(), Theme::text().withAlpha(0.45f), 0);
    velo.get<Panel>()->setBlocksPresses(true);
    pantalla.pInfoJuego = &velo;
    auto& ficha = Ui::panel(velo, "FichaJuego", Rect::centered(810, 540, 1260, 820), Theme::surface());
    ficha.get<Panel>()->setShadow(true);
    auto& nombre = Ui::label(ficha, "tNombreInfo", Rect::anchored(0.5f, 1, 0, -70, 1160, 70), "",
        Theme::textHeading, Theme::text(), Label::Align::Left);
    nombre.get<Label>()->setBold(true);
    pantalla.tNombreInfo = nombre.get<Label>();
    auto& marcoGif = Ui::panel(
        ficha, "MarcoGif", Rect::anchored(0, 1, 50 + 270, -150 - 210, 540, 420), Theme::background());
    auto& imagen = Ui::image(marcoGif, "imGif", Rect::fill(10), "");
    imagen.add<Gif>();
    pantalla.imGif = imagen.get<Image>();
    auto columna
        = [&](char const* nombreObjeto, float y, float alto, float tamano, Color color, bool negrita) {
              auto& l = Ui::label(ficha, nombreObjeto, Rect::anchored(0, 1, 640 + 285, y, 570, alto), "",
                  tamano, color, Label::Align::Left);
              l.get<Label>()->setVAlign(Label::VAlign::Top);
              l.get<Label>()->setBold(negrita);
              return l.get<Label>();
          };
    pantalla.tTitleInfo = columna("tTitleInfo", -170, 44, Theme::textBody, Theme::primary(), true);
    pantalla.tInfoJuego = columna("tInfoJuego", -340, 280, Theme::textBody, Theme::text(), false);
    pantalla.tTitleGoal = columna("tTitleGoal", -520, 44, Theme::textBody, Theme::primary(), true);
    pantalla.tGoalJuego = columna("tGoalJuego", -620, 140, Theme::textBody, Theme::text(), false);
    auto& enlace = Ui::richLabel(
        ficha, "", Rect::anchored(0, 0, 50 + 380, 76, 760, 80), "", Theme::textSmall + 2, Theme::textMuted());
    enlace.add<OpenHyperlinks>();
    // Index 11 is the highest, so it fixes the size of tTextos at 12, from which CambiarTextos
    // works out where the exercise texts begin.
    texto(enlace, 11);
    auto& cerrar = Ui::button(ficha, "CloseCoroutine", Rect::anchored(1, 0, -50 - 140, 76, 280, 96), "");
    // The preview is stopped before the panel that holds it is hidden.
    cerrar.get<Button>()->onPress("CloseCoroutine", [&pantalla, &velo] {
        pantalla.CloseCoroutine();
        velo.setActive(false);
    });
    leyenda(cerrar, 3);
    velo.setActive(false);
}
