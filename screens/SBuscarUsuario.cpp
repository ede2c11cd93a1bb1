/*
 * Shows the patients as a scrolling list with a search field, and the actions for the picked one
 * beside it. The list holds positions in the database's patient index: filtrar fills them from the
 * search text, dibujar hands their count to the scroll list, and crearBoton turns one position
 * into a button when asked. Each update compares the index with the one last drawn and, if it
 * changed, corrects the pick, filters and draws again. A press on a row arrives as a BotonApretado
 * message, which stores the patient here and in EstadoJuego, where the next scenes find it.
 */
#include "screens/SBuscarUsuario.h"

#include "core/EstadoJuego.h"
#include "core/PatientIndex.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MessageBus.h"
#include "platform/services/Log.h"
#include "platform/services/NameKeys.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/Encabezado.h"
#include "screens/OpenMobileKeyboard.h"
#include "screens/UserSelectButton.h"

using namespace Platform;

namespace {

// An empty text counts as blank too, since the search for another character then finds nothing.
bool enBlanco(std::string const& texto)
{
    return texto.find_first_not_of(" \t") == std::string::npos;
}

// The separator goes in only between two parts that both have text: with one of them empty the
// other stands alone, and with both empty the line is empty.
std::string detalleDe(Usuario const& u)
{
    std::string detalle = u.fechaNacimiento;
    if (!u.patologia.empty())
        detalle += (detalle.empty() ? "" : "  \u00b7  ") + u.patologia;
    return detalle;
}

} // namespace

SBuscarUsuario::SBuscarUsuario()
    : plantillaUsuario(&UserSelectButton::plantilla)
{
    // This only names the handler; start registers the component for the message, and from then on
    // presses on rows reach it.
    MessageBus::bindReceiver(*this, "BotonApretado", [this](Notification const& n) { BotonApretado(n); });
    bind("bAtras", [this] { bAtras(); });
    bind("bScrearUsuario", [this] { bScrearUsuario(); });
    bind("bSiguiente", [this] { bSiguiente(); });
    bind("bResultados", [this] { bResultados(); });
    bind("bProgress", [this] { bProgress(); });
    bind("bRecentlyDeleted", [this] { bRecentlyDeleted(); });
    bind("CambiarTextos", [this] { CambiarTextos(); });
    bind("Reintentar", [this] { Reintentar(); });
    bind("EmpezarBaseNueva", [this] { EmpezarBaseNueva(); });
}

// The order matters: the database is made ready before the index is read, and contarBorrados comes
// after CambiarTextos because both write tTextos[8] and the count has to have the last word.
void SBuscarUsuario::start()
{
    MessageBus::instance().registerFor(*this, "BotonApretado");
    CambiarTextos();
    if (auto* estado = EstadoJuego::estadoJuego)
        estado->ensureDatabase();
    m_busqueda.clear();
    // Called for its effect alone: the index catches up with the file here, so that filtrar, which
    // does not ask the file, works on current data.
    indice(true);
    filtrar();
    m_otrosPintados = false;
    dibujar(false);
    contarBorrados();
    // A ControlEjercicios still present from an exercise session has no place on this screen: it
    // leaves its session first, and then its object is destroyed.
    if (auto* control = engine().findComponent<ControlEjercicios>("ControlEjercicios")) {
        control->dejarSesion();
        engine().destroy(control->object());
    }
}

// Without a database this returns a shared empty index, so callers need no null check and simply
// find no patients. It is static because a reference to it is handed out and its address is kept
// in m_indiceVisto.
PatientIndex const& SBuscarUsuario::indice(bool preguntarAlArchivo) const
{
    static PatientIndex const vacio;
    auto* estado = EstadoJuego::estadoJuego;
    return estado && estado->acceso ? estado->acceso->patientIndex(preguntarAlArchivo) : vacio;
}

// The typed text is put into the same search form as the index keys before the lookup. An empty
// search skips that and passes an empty string. Positions found here hold only for the index as it
// is now, so a changed index needs a new call before drawing.
void SBuscarUsuario::filtrar()
{
    indice().find(m_busqueda.empty() ? std::string() : NameKeys::searchForm(m_busqueda), m_mostrados);
}

// Both address and generation are compared, because a different index object could carry the same
// generation number. When both match, nothing is redrawn, which keeps the call cheap enough for
// every frame.
void SBuscarUsuario::seguirAlIndice(bool preguntarAlArchivo)
{
    auto const& actual = indice(preguntarAlArchivo);
    if (&actual == m_indiceVisto && actual.generation() == m_generacionVista)
        return;
    // The pick is corrected before the drawing, since crearBoton reads usuarioOk and userRecibido
    // to decide which row is painted as picked.
    seguirAlElegido(actual);
    // The clinician stays where the list was scrolled to, and the pick stays painted.
    filtrar();
    dibujar(true);
    contarBorrados();
}

// Asks the database for the deleted patients, so it runs at the start and after an index change
// rather than in each frame. Three deleted patients add " (3)" to the caption; none leaves the
// caption bare.
void SBuscarUsuario::contarBorrados()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!butBorrados || !estado)
        return;
    size_t n = estado->acceso ? estado->acceso->listDeletedUsers().size() : 0;
    std::string caption = Text::part(estado->sRecentlyDeleted, ';', 13);
    if (auto* label = butBorrados->caption())
        label->setText(n ? caption + " (" + std::to_string(n) + ")" : caption);
    // An empty list with patients in Recently deleted says where they are.
    if (tTextos.size() > 8 && tTextos[8]) {
        tTextos[8]->setText(
            n ? Text::part(estado->sRecentlyDeleted, ';', 16) : Text::part(estado->sSearchUser, ';', 8));
    }
}

void SBuscarUsuario::seguirAlElegido(PatientIndex const& actual)
{
    if (!usuarioOk)
        return;
    auto* estado = EstadoJuego::estadoJuego;
    // Worked out before userRecibido is cleared below, as the comparison needs its id. EstadoJuego
    // is changed only if its current patient is this very one.
    bool esElActual = estado && estado->usuarioActual.idUser == userRecibido.idUser;
    auto posicion = actual.positionOf(userRecibido.idUser);
    if (!posicion) {
        // Deleted or made inactive by another program: nothing may lead on from it, or a
        // session would be stored for a patient that no list shows.
        usuarioOk = false;
        m_otrosPintados = false;
        // The same four buttons that buildScene starts out disabled; BotonApretado enables them
        // again for the next pick.
        for (auto* b : { butSiguiente, butEditar, butResultados, butProgreso }) {
            if (b)
                b->setInteractable(false);
        }
        // A patient with id -1 and empty fields takes the place of the current one, so that later
        // scenes do not go on with the dropped patient.
        if (esElActual)
            estado->setUsuario(Usuario(-1, "", 0, "", "", ""));
        userRecibido = Usuario();
        return;
    }
    // Renamed by another program: the pick goes on under its new name.
    if (actual.nameAt(*posicion) != userRecibido.nombre) {
        userRecibido.nombre = std::string(actual.nameAt(*posicion));
        if (esElActual)
            estado->usuarioActual.nombre = userRecibido.nombre;
    }
}

void SBuscarUsuario::update(float dt)
{
    // The time since the file was last asked adds up over frames: at 60 frames a second, about
    // every thirtieth frame asks.
    m_sinPreguntar += dt;
    bool preguntar = m_sinPreguntar >= 0.5f;
    if (preguntar)
        m_sinPreguntar = 0;
    // Patients that could not be read are asked for again by the notice's button, not
    // every half second: each try waits for the other program's lock.
    auto* estado = EstadoJuego::estadoJuego;
    if (estado && estado->acceso && estado->acceso->isOpen()
        && estado->acceso->patientIndexState() != AccessBBDD::OpenState::Open)
        preguntar = false;
    // Called even when the file is not to be asked, because changes made by this program reach the
    // index without it and have to be drawn too.
    seguirAlIndice(preguntar);
    if (engine().backKeyWentDown())
        engine().loadScene("S1login");
}

// Part i of the text goes to label i. Parts without a label and slots still null are passed over,
// so the text and the labels may differ in number.
void SBuscarUsuario::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado)
        return;
    auto parts = Text::split(estado->sSearchUser, ';');
    for (size_t i = 0; i < parts.size() && i < tTextos.size(); ++i) {
        if (tTextos[i])
            tTextos[i]->setText(parts[i]);
    }
}

// The positions replace what the search found, but m_busqueda stays, so the next index change
// brings the search result back. They must come from the current index.
void SBuscarUsuario::Repaint(std::vector<uint32_t> posiciones)
{
    m_otrosPintados = false;
    m_mostrados = std::move(posiciones);
    dibujar(false);
}

// Expects m_mostrados to be filled from the current index. It records which index and generation
// it drew, which is what seguirAlIndice compares against.
void SBuscarUsuario::dibujar(bool conservarDesplazamiento)
{
    auto const& actual = indice();
    m_indiceVisto = &actual;
    m_generacionVista = actual.generation();
    MessageBus::instance().post(this, "Relist");
    if (auto* lista = parentScroll ? parentScroll->get<ScrollList>() : nullptr) {
        // One button is built from the template just to measure its height, which every row then
        // shares; 104 stands in when there is no template.
        float alto = plantillaUsuario ? plantillaUsuario()->rect().size.y : 104;
        // Read before setRows so that it can be put back afterwards. A new search starts at the
        // top instead, as the old offset would point into other results.
        float desplazamiento = lista->scrollOffset();
        // No button is made here directly: the list gets the number of rows and calls crearBoton
        // for a row, so m_mostrados has to stay as it is until the next drawing.
        lista->setRows(
            static_cast<int>(m_mostrados.size()), alto, [this](int fila) { return crearBoton(fila); });
        lista->setScrollOffset(conservarDesplazamiento ? desplazamiento : 0);
    }
    // An empty list from a database that could not be opened is no invitation to start
    // one: the notice says what is wrong instead.
    bool abierta = mostrarEstadoBaseDatos();
    auto* estado = EstadoJuego::estadoJuego;
    bool haciendose = estado && estado->acceso && estado->acceso->patientIndexBuilding();
    // At most one of the three notices shows. An empty index means either still building or no
    // patients; a filled index with no rows means no match. With the database not open all three
    // stay hidden, leaving the room to avisoBaseDatos.
    if (cargandoPacientes) {
        cargandoPacientes->setActive(abierta && haciendose && actual.empty());
        // Read from the copy the file keeps, the list is only being read, not put in order.
        if (auto* texto = cargandoPacientes->get<Label>(); texto && haciendose)
            texto->setText(estado->avisoDatos(estado->acceso->patientIndexBuildingFromCopy() ? 15 : 13));
    }
    if (sinPacientes)
        sinPacientes->setActive(abierta && !haciendose && actual.empty());
    if (sinCoincidencias)
        sinCoincidencias->setActive(abierta && !actual.empty() && m_mostrados.empty());
}

// Without EstadoJuego or a database object the state counts as unreadable, so the notice still
// appears. The create button follows the same state, so no patient can be started from here while
// the database is not open.
bool SBuscarUsuario::mostrarEstadoBaseDatos()
{
    auto* estado = EstadoJuego::estadoJuego;
    AccessBBDD const* acceso = estado ? estado->acceso.get() : nullptr;
    // An open file whose patients could not be read is told like a file that could not
    // be opened.
    auto estadoBase = acceso ? acceso->patientIndexState() : AccessBBDD::OpenState::Unreadable;
    bool abierta = estadoBase == AccessBBDD::OpenState::Open;
    if (avisoBaseDatos)
        avisoBaseDatos->setActive(!abierta);
    if (botonCrear)
        botonCrear->setInteractable(abierta);
    if (abierta || !textoAvisoBaseDatos)
        return abierta;
    auto partes = Text::split(estado ? estado->sAvisosDatos : std::string {}, ';');
    // Missing parts become empty strings, so the fixed positions read below exist even when the
    // text is short or there is no EstadoJuego.
    partes.resize(std::max<size_t>(partes.size(), 6));
    bool danada = estadoBase == AccessBBDD::OpenState::Damaged;
    // A new database is offered only when the damaged file has a copy, whose name then fills the
    // "{0}" in the message. acceso cannot be null here, since a null one gives Unreadable and
    // never Damaged.
    bool conCopia = danada && !acceso->damagedCopy().empty();
    std::string mensaje;
    if (estadoBase == AccessBBDD::OpenState::Unreadable)
        mensaje = partes[1];
    else if (estadoBase == AccessBBDD::OpenState::Busy)
        mensaje = partes[0];
    else
        mensaje = conCopia ? Text::replaceAll(partes[2], "{0}", acceso->damagedCopy()) : partes[3];
    textoAvisoBaseDatos->setText(mensaje);
    if (botonBaseNueva)
        botonBaseNueva->setActive(conCopia);
    // Alone, the way to try again sits in the middle.
    if (botonReintentar)
        botonReintentar->setRect(Rect::anchored(0.5f, 0, conCopia ? -210 : 0, 90, 380, 96));
    return false;
}

// Loading this same scene again runs start anew, and with it ensureDatabase, which is the new try.
void SBuscarUsuario::Reintentar()
{
    engine().loadScene("S2buscarUsuario");
}

// The scene is loaded whether or not startFresh worked. After a failure, which is only logged, the
// notice appears again if the database is still not open.
void SBuscarUsuario::EmpezarBaseNueva()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (estado && estado->acceso && !estado->acceso->startFresh())
        Log::line("SBuscarUsuario: no new database was started");
    engine().loadScene("S2buscarUsuario");
}

// Goes from row to position to id: if m_mostrados is {4, 9}, row 1 is position 9, whose id selects
// the patient in the database.
std::unique_ptr<Object> SBuscarUsuario::crearBoton(int fila)
{
    auto const& actual = indice();
    // Returns no button for a row outside the list or without a template. The position is also
    // checked against the index size, as the index may have shrunk since m_mostrados was filled.
    if (fila < 0 || fila >= static_cast<int>(m_mostrados.size()) || !plantillaUsuario
        || m_mostrados[static_cast<size_t>(fila)] >= actual.size())
        return nullptr;
    auto posicion = m_mostrados[static_cast<size_t>(fila)];
    int id = actual.idAt(posicion);
    std::optional<Usuario> leido;
    if (auto* estado = EstadoJuego::estadoJuego; estado && estado->acceso)
        leido = estado->acceso->selectUsuario(id);
    // A row gone from the file since the index was read still shows by its name until
    // the index catches up, at the latest in the next frame.
    Usuario u = leido ? *leido : Usuario(id, std::string(actual.nameAt(posicion)), 0, "", "", "");
    auto boton = plantillaUsuario();
    // A copy is named after the patient, and its labels after it, so that every name in
    // the scene stays unique.
    boton->setName(u.nombre);
    // The first label among the children takes the name and the next one the detail: for a patient
    // "Ana" they are called "AnaText" and "AnaDetalle". Children without a label do not count.
    int linea = 0;
    for (auto const& child : boton->children()) {
        if (auto* l = child->get<Label>()) {
            child->setName(u.nombre + (linea == 0 ? "Text" : "Detalle"));
            l->setText(linea++ == 0 ? u.nombre : detalleDe(u));
        }
    }
    auto* seleccion = boton->get<UserSelectButton>();
    // Compared before u is moved into the button, since u must not be relied on afterwards.
    bool elegido = usuarioOk && u.Equals(userRecibido);
    seleccion->user = std::move(u);
    // A row built after the pick missed the message that repainted the others, so it gets its look
    // here. Before any pick it keeps the look of the template.
    if (elegido)
        seleccion->pintarSeleccionado();
    else if (m_otrosPintados)
        seleccion->pintarNoSeleccionado();
    return boton;
}

// Makes the patient in the message the picked one; a message that carries no patient changes
// nothing. Picking another patient later simply runs through the same steps and replaces the
// first.
void SBuscarUsuario::BotonApretado(Notification const& notification)
{
    auto const* picked = notification.get<Usuario>();
    if (!picked)
        return;
    userRecibido = *picked;
    // The buttons that show repaint themselves on this message; the rows out of view
    // are painted alike when they come into view.
    m_otrosPintados = true;
    if (butSiguiente)
        butSiguiente->setInteractable(true);
    if (butEditar)
        butEditar->setInteractable(true);
    auto* estado = EstadoJuego::estadoJuego;
    std::vector<Sesion> sesiones;
    if (estado && estado->acceso)
        sesiones = estado->acceso->selectSesion(userRecibido.idUser);
    // The first session returned goes into the patient before setUsuario below, so that the
    // current patient in EstadoJuego carries its id and date as well. Without sessions, results
    // and progress stay disabled.
    if (!sesiones.empty()) {
        userRecibido.setSesion(sesiones.front().idSesion);
        userRecibido.setFechaSesion(sesiones.front().fecha);
    }
    if (butResultados)
        butResultados->setInteractable(!sesiones.empty());
    if (butProgreso)
        butProgreso->setInteractable(!sesiones.empty());
    if (estado)
        estado->setUsuario(userRecibido);
    usuarioOk = true;
}

void SBuscarUsuario::BuscarPorNombre(std::string const& busqueda)
{
    // A search of blanks only searches for nothing: every patient shows, and the field
    // lets go of the blanks.
    bool blanco = enBlanco(busqueda);
    // Set without notifying, because a normal change would call this method again from inside
    // itself.
    if (blanco && campoNombreTexto)
        campoNombreTexto->setTextWithoutNotify({});
    m_busqueda = blanco ? std::string() : busqueda;
    filtrar();
    // The other rows go back to their plain look, while the pick survives a search: crearBoton
    // paints it again if its patient is among the results.
    m_otrosPintados = false;
    dibujar(false);
}

void SBuscarUsuario::bAtras()
{
    engine().loadScene("S1login");
}

void SBuscarUsuario::bScrearUsuario()
{
    engine().loadScene("S2crearUsuario");
}

void SBuscarUsuario::bSiguiente()
{
    engine().loadScene("S3seleccionarJuegos");
}

void SBuscarUsuario::bResultados()
{
    engine().loadScene("S9resultados");
}

void SBuscarUsuario::bProgress()
{
    engine().loadScene("PatientProgress");
}

void SBuscarUsuario::bRecentlyDeleted()
{
    engine().loadScene("RecentlyDeleted");
}

// Builds the objects and connects them to the component's fields, but fills in few texts: most
// captions start empty and get theirs in start. Notices begin hidden, and dibujar decides which to
// show.
void SBuscarUsuario::buildScene(Object& root)
{
    auto& navegacion = CambioEscena::addTo(root);
    auto& canvas = root.addChild("Canvas");
    auto& pantalla = canvas.add<SBuscarUsuario>();
    // Labels can be registered in any order: the vector grows as needed and the gaps hold null.
    // Registering 6 right after 0 leaves slots 1 to 5 null until their labels come, which is why
    // users of tTextos check for null.
    auto registrar = [&pantalla](Object& o, int indice) {
        if (pantalla.tTextos.size() <= static_cast<size_t>(indice))
            pantalla.tTextos.resize(indice + 1, nullptr);
        pantalla.tTextos[indice] = o.get<Label>();
    };
    // A label that no other field names is named after its place in tTextos.
    auto texto = [&registrar](Object& o, int indice) {
        o.setName("tTextos[" + std::to_string(indice) + "]");
        registrar(o, indice);
    };
    // Relies on a button's caption being its first child.
    auto leyenda = [&](Object& boton, int indice) { texto(*boton.children().front(), indice); };

    auto cabecera = Encabezado::build(canvas, "bAtras", "tTextos[0]");
    texto(cabecera.titulo->object(), 0);
    cabecera.atras->get<Button>()->onPress("bAtras", [&pantalla] { pantalla.bAtras(); });
    leyenda(*cabecera.atras, 6);
    auto& nuevo = Ui::button(*cabecera.barra, "bScrearUsuario",
        Rect::anchored(1, 0.5f, -212, 0, 328, Theme::minTouch), "", Button::Style::Primary, Theme::textBody);
    nuevo.get<Button>()->onPress("bScrearUsuario", [&pantalla] { pantalla.bScrearUsuario(); });
    leyenda(nuevo, 2);
    pantalla.botonCrear = nuevo.get<Button>();

    // The list side: the search field over the patients.
    auto& busqueda = Ui::inputField(canvas, "campoNombreTexto", Rect::anchored(0, 1, 534, -188, 972, 88));
    busqueda.add<OpenMobileKeyboard>();
    auto* campo = busqueda.get<InputField>();
    campo->setCharacterLimit(80);
    campo->onValueChanged(
        "BuscarPorNombre", [&pantalla](std::string const& t) { pantalla.BuscarPorNombre(t); });
    pantalla.campoNombreTexto = campo;
    // The field's first child is its label for the text at place 1, so it is registered like a
    // caption.
    texto(*busqueda.children().front(), 1);

    auto& marco = Ui::panel(canvas, "MarcoLista", Rect::centered(534, 438, 972, 780), Theme::surface());
    marco.get<Panel>()->setBorder(Theme::border(), 2);
    auto& lista = Ui::scrollList(marco, "parentScroll", Rect::fill(12), 10);
    pantalla.parentScroll = &lista;
    // Registered with registrar rather than texto, as texto would overwrite the name
    // "sinPacientes".
    auto& vacia = Ui::label(marco, "sinPacientes", Rect::fill(80), "", Theme::textLarge, Theme::textMuted());
    registrar(vacia, 8);
    pantalla.sinPacientes = &vacia;
    auto& ninguno
        = Ui::label(marco, "sinCoincidencias", Rect::fill(80), "", Theme::textLarge, Theme::textMuted());
    registrar(ninguno, 9);
    pantalla.sinCoincidencias = &ninguno;
    vacia.setActive(false);
    ninguno.setActive(false);
    // The text is only a first value: dibujar replaces it with part 13 or 15 while the index is
    // being built.
    auto& cargando = Ui::label(marco, "cargandoPacientes", Rect::fill(80),
        Text::part(
            EstadoJuego::estadoJuego ? EstadoJuego::estadoJuego->sAvisosDatos : std::string {}, ';', 13),
        Theme::textLarge, Theme::textMuted());
    pantalla.cargandoPacientes = &cargando;
    cargando.setActive(false);

    auto& aviso = Ui::panel(marco, "avisoBaseDatos", Rect::fill(40), Theme::danger().withAlpha(0.07f));
    aviso.get<Panel>()->setBorder(Theme::danger().withAlpha(0.55f), 2);
    auto& textoAviso = Ui::label(aviso, "textoAvisoBaseDatos", Rect::anchored(0.5f, 1, 0, -230, 800, 380), "",
        Theme::textBody, Theme::danger(), Label::Align::Left);
    pantalla.textoAvisoBaseDatos = textoAviso.get<Label>();
    // Gives an empty caption when there is no EstadoJuego, so the scene can be built without one.
    auto textoDe = [](int parte) {
        auto* estado = EstadoJuego::estadoJuego;
        return Text::part(estado ? estado->sAvisosDatos : std::string {}, ';', parte);
    };
    // Centred at -210 and 380 wide, it ends 20 left of the middle, and the next button starts 20
    // right of it. mostrarEstadoBaseDatos moves it to 0 when the other is hidden.
    auto& reintentar = Ui::button(aviso, "Reintentar", Rect::anchored(0.5f, 0, -210, 90, 380, 96), textoDe(4),
        Button::Style::Secondary, Theme::textBody);
    reintentar.get<Button>()->onPress("Reintentar", [&pantalla] { pantalla.Reintentar(); });
    auto& baseNueva = Ui::button(aviso, "EmpezarBaseNueva", Rect::anchored(0.5f, 0, 210, 90, 380, 96),
        textoDe(5), Button::Style::Danger, Theme::textBody);
    baseNueva.get<Button>()->onPress("EmpezarBaseNueva", [&pantalla] { pantalla.EmpezarBaseNueva(); });
    pantalla.botonBaseNueva = &baseNueva;
    pantalla.botonReintentar = &reintentar;
    pantalla.avisoBaseDatos = &aviso;
    aviso.setActive(false);

    // The action side: what can be done with the picked patient.
    auto& acciones
        = Ui::panel(canvas, "Acciones", Rect::anchored(1, 0, -300, 480, 504, 864), Theme::surface());
    acciones.get<Panel>()->setShadow(true);
    auto& pista = Ui::label(acciones, "pista", Rect::anchored(0.5f, 1, 0, -120, 424, 180), "",
        Theme::textBody, Theme::textMuted(), Label::Align::Left);
    texto(pista, 7);
    auto& siguiente = Ui::button(acciones, "butSiguiente", Rect::anchored(0.5f, 1, 0, -320, 424, 120), "",
        Button::Style::Primary, Theme::textLarge);
    siguiente.get<Button>()->onPress("bSiguiente", [&pantalla] { pantalla.bSiguiente(); });
    leyenda(siguiente, 3);
    auto& editar
        = Ui::button(acciones, "butEditar", Rect::anchored(0.5f, 1, 0, -460, 424, Theme::buttonHeight), "",
            Button::Style::Secondary, Theme::textBody);
    navegacion.bindButton(editar, "EditarUsuario");
    leyenda(editar, 4);
    // Each a row of its own, so that either language's caption fits whole.
    auto& resultados
        = Ui::button(acciones, "butResultados", Rect::anchored(0.5f, 1, 0, -568, 424, Theme::buttonHeight),
            "", Button::Style::Secondary, Theme::textBody);
    resultados.get<Button>()->onPress("bResultados", [&pantalla] { pantalla.bResultados(); });
    leyenda(resultados, 5);
    auto& progreso
        = Ui::button(acciones, "butProgreso", Rect::anchored(0.5f, 1, 0, -676, 424, Theme::buttonHeight), "",
            Button::Style::Secondary, Theme::textBody);
    progreso.get<Button>()->onPress("bProgress", [&pantalla] { pantalla.bProgress(); });
    if (auto* estado = EstadoJuego::estadoJuego)
        progreso.children().front()->get<Label>()->setText(Text::part(estado->sProgreso, ';', 1));

    // Anchored to the bottom of the panel: half its height plus 24 leaves a gap of 24 below it.
    // Its caption stays empty until contarBorrados writes it.
    auto& borrados = Ui::button(acciones, "butBorrados",
        Rect::anchored(0.5f, 0, 0, 24 + Theme::buttonHeight / 2, 424, Theme::buttonHeight), "",
        Button::Style::Quiet, Theme::textBody);
    borrados.get<Button>()->onPress("bRecentlyDeleted", [&pantalla] { pantalla.bRecentlyDeleted(); });
    pantalla.butBorrados = borrados.get<Button>();

    pantalla.butSiguiente = siguiente.get<Button>();
    pantalla.butEditar = editar.get<Button>();
    pantalla.butResultados = resultados.get<Button>();
    pantalla.butProgreso = progreso.get<Button>();
    // Nothing leads on until a patient is picked.
    for (auto* b :
        { pantalla.butSiguiente, pantalla.butEditar, pantalla.butResultados, pantalla.butProgreso })
        b->setInteractable(false);
}
