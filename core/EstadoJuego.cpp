/*
 * Keeps the one application state that stays while scenes change, with the texts, the database and
 * the notices that screens take from it. At start it opens the database, reads the dictionary and
 * then applies the language stored in the database, a last step that needs both others. The check
 * of the file runs on the worker, and its finding comes back in a frame, where it counts only if
 * no other database has been opened meanwhile. Notices queue up until they are taken.
 */
#include "core/EstadoJuego.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

EstadoJuego* EstadoJuego::estadoJuego = nullptr;

AccessBBDD* EstadoJuego::database()
{
    // The object is returned whether or not its file could be opened, so a non-null pointer alone
    // does not mean that the database can be used.
    return estadoJuego && estadoJuego->acceso ? estadoJuego->acceso.get() : nullptr;
}

namespace {

// Turns a backslash followed by the letter n into one line break, so such a pair shrinks from two
// characters to one. A backslash before another character, or at the very end of the text, is
// kept.
std::string withLineBreaks(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The start screen's English texts, for a dictionary that is missing or unreadable, so
// that the program can still be left and its notice read.
std::string textoDeReserva(std::string_view key)
{
    if (key == "title")
        return "Marevo";
    // Nine parts joined by semicolons. Screen size stands there twice on purpose of position:
    // taking one out would move every later part by one.
    if (key == "Slogin")
        return "Hand motor function assessment;Patients;Exit;Screen size;Language;Screen size;Research group "
               "website;Choose the diagonal of this screen in inches, so that every distance is measured in "
               "centimetres.;Done";
    return {};
}

} // namespace

EstadoJuego::EstadoJuego(std::string dictionaryPath)
    : dictionary(std::move(dictionaryPath))
    , usuarioActual(-1, "", 0, "", "", "")
{
    bind("LoadBBDD", [this] { LoadBBDD(); });
}

EstadoJuego::~EstadoJuego()
{
    // A duplicate that awake has sent away must not clear the pointer to the instance that stays.
    if (estadoJuego == this)
        estadoJuego = nullptr;
}

void EstadoJuego::awake()
{
    if (estadoJuego && estadoJuego != this) {
        // The first scene was loaded again: the instance that exists keeps everything.
        engine().destroy(object());
        // Leaving here keeps the duplicate without a database of its own, so onDestroy has nothing
        // to close for it.
        return;
    }
    estadoJuego = this;
    engine().dontDestroyOnLoad(object());
    // A relative path is looked up among the program's resources; one that starts with a slash is
    // used as given.
    if (!dictionary.empty() && dictionary.front() != '/')
        dictionary = engine().services().resourcePath(dictionary);

    // The order matters: readLenguage needs the database object, and setLenguage checks the index
    // against the languages that Reader has filled.
    openDatabase();
    Reader();
    int idx = acceso->readLenguage();
    // A negative answer becomes the first language here, without the log line setLenguage writes
    // for a negative index.
    if (idx < 0)
        idx = 0;
    setLenguage(idx);
    width = engine().screenWidth();
    height = engine().screenHeight();
}

void EstadoJuego::onDestroy()
{
    // Closes once, and only for the registered instance. LoadBBDD clears m_closed, so a database
    // opened again is closed too.
    if (estadoJuego == this && acceso && !m_closed) {
        acceso->close();
        m_closed = true;
    }
}

// Loads the dictionary and words what is wrong with it once, for both the log and the notice: it
// cannot be read, is not well-formed, or holds no language. None of these stops the start, because
// setLenguage fills empty texts from textoDeReserva where that has one.
void EstadoJuego::Reader()
{
    std::string problema;
    std::string reason;
    std::ifstream in;
    if (Platform::RegularFile::check(dictionary, reason))
        in.open(dictionary, std::ios::binary);
    if (!in.is_open()) {
        problema = reason.empty() ? std::string("cannot be read") : "cannot be read (" + reason + ")";
        languages.clear();
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        if (!m_dictionary.read(text.str()))
            problema = "is not well-formed XML";
        else if (m_dictionary.count() == 0)
            problema = "holds no language";
        languages = m_dictionary.languages;
    }
    // Calling back() on an empty vector is undefined, hence the empty map when there is no
    // language.
    obj = languages.empty() ? std::map<std::string, std::string> {} : languages.back();
    if (!problema.empty()) {
        // Without texts every screen would be blank; the start screen keeps its English
        // ones, and the clinician learns which file to restore.
        Platform::Log::line("EstadoJuego: the dictionary " + dictionary + " " + problema
            + "; the start screen uses its built-in English texts");
        avisar("The texts of the program could not be loaded: the file " + dictionary + " " + problema
            + ". Only the start screen has its texts. Install the program again to restore the file.");
    }
}

// Fills every text field anew for one language. An index out of range falls back to 0: with three
// languages, 2 is taken and 3 becomes 0. With no language at all even 0 is out of range, so it is
// logged and stays 0.
void EstadoJuego::setLenguage(int currentLen)
{
    if (currentLen < 0 || currentLen >= static_cast<int>(languages.size())) {
        Platform::Log::line(
            "EstadoJuego: there is no language " + std::to_string(currentLen) + "; using English");
        currentLen = 0;
    }
    leng = currentLen;
    struct Entry {
        char const* key;
        std::string* field;
    };
    // A new text needs a field and a row here. The keys are looked up as spelled, so correcting
    // one here alone would lose its text.
    Entry const entries[] = {
        { "title", &title },
        { "Slogin", &sLogin },
        { "ScreateUserText", &sCreateUserText },
        { "ScreateUserDrop", &sCreateUserDrop },
        { "SsearchUser", &sSearchUser },
        { "SselectGame", &sSelectGame },
        { "Sresultados", &sResultados },
        { "Tapping", &sTapping },
        { "MovimientosAnaliticos", &sMovAnal },
        { "Extension", &sExtension },
        { "Pinza", &sPinza },
        { "Grafo", &sGrafo },
        { "Purdue", &sPurdue },
        { "NombreEjercicicos", &sNombreEjercicios },
        { "RestuladosEntreEjercicios", &sResultadosEntreEjercicios },
        { "AvisoDensidad", &sAvisoDensidad },
        { "AvisosDatos", &sAvisosDatos },
        { "Navegacion", &sNavegacion },
        { "TamanoPantalla", &sTamanoPantalla },
        { "Pausa", &sPausa },
        { "Progreso", &sProgreso },
        { "BorrarRepeticion", &sBorrarRepeticion },
        { "CalidadDatos", &sCalidadDatos },
        { "RecentlyDeleted", &sRecentlyDeleted },
    };
    // Only the title is stored as it is; the other texts have their written line breaks turned
    // into real ones.
    for (auto const& e : entries) {
        std::string value = m_dictionary.count() > 0 ? m_dictionary.text(currentLen, e.key) : std::string();
        if (value.empty())
            value = textoDeReserva(e.key);
        *e.field = e.field == &title ? value : withLineBreaks(value);
    }
    // Hands on the index in use after the fall-back, not the one asked for.
    if (acceso)
        acceso->setLenguage(currentLen);
}

bool EstadoJuego::ensureDatabase()
{
    if (!acceso)
        return false;
    // Damage found so far is applied before the state is looked at, since a file marked Damaged is
    // not opened again. The conditions stop at the first that fails, so reopen runs only for a
    // closed, undamaged file.
    acceso->applyFoundDamage();
    if (!acceso->isOpen() && acceso->openState() != AccessBBDD::OpenState::Damaged && acceso->reopen())
        Platform::Log::line("EstadoJuego: the database " + acceso->path() + " is open now");
    return acceso->isOpen();
}

void EstadoJuego::avisar(std::string texto)
{
    Platform::Log::line("EstadoJuego: notice shown: " + texto);
    m_avisos.push_back(std::move(texto));
}

std::vector<std::string> EstadoJuego::tomarAvisos()
{
    // The exchange leaves the queue empty, so each notice is handed out once.
    return std::exchange(m_avisos, {});
}

std::string EstadoJuego::texto(std::string const& key) const
{
    // leng is 0 even when no language was loaded, so the count is compared first: 0 > 0 fails and
    // the answer is empty.
    return m_dictionary.count() > leng ? m_dictionary.text(leng, key) : std::string();
}

std::string EstadoJuego::avisoDatos(int parte) const
{
    return Platform::Text::part(sAvisosDatos, ';', parte);
}

void EstadoJuego::openDatabase()
{
    auto const& folder = engine().services().dataFolder();
    acceso
        = std::make_unique<AccessBBDD>(folder, AccessBBDD::defaultBusyTimeoutMs, AccessBBDD::Check::Deferred);
    // The callbacks keep this number by value. If LoadBBDD opens a second database while the first
    // is being checked, the callback compares 1 with 2 and drops its finding.
    long long opening = ++m_openings;
    // The patient list of a large file without its stored copy is made on the worker, and
    // handed to this database only while it is still the one open.
    acceso->setBackgroundRunner([this, opening](std::function<void()> work, std::function<void()> done) {
        engine().runInBackground(
            weak(),
            [work = std::move(work)] {
                work();
                return true;
            },
            [this, opening, done = std::move(done)](bool) {
                if (acceso && opening == m_openings)
                    done();
            });
    });
    if (!acceso->integrityPending())
        return;
    // Both steps share ownership of the string: the worker writes it and the later step in a frame
    // reads it. The path and the time are copied before the work starts, so the worker does not
    // touch acceso.
    auto finding = std::make_shared<std::string>();
    engine().runInBackground(
        weak(),
        [finding, path = acceso->path(), now = Platform::Clock::nowMs()] {
            *finding = AccessBBDD::checkIntegrity(path);
            // Patients whose thirty days in Recently deleted are over go here, off the
            // frame, however many sessions and touches they hold; never in a damaged file.
            if (*finding == "ok")
                AccessBBDD::purgeDeletedUsers(path, now);
            return true;
        },
        [this, finding, opening](bool) {
            if (acceso && opening == m_openings)
                acceso->integrityChecked(*finding);
        });
}

void EstadoJuego::LoadBBDD()
{
    // The old database is closed before openDatabase puts a new object in its place, which would
    // otherwise be built while the old one was still open.
    if (acceso)
        acceso->close();
    openDatabase();
    m_closed = false;
}
