#include "core/EstadoJuego.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"

#include <fstream>
#include <sstream>
#include <utility>

EstadoJuego* EstadoJuego::estadoJuego = nullptr;

namespace {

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

} // namespace

EstadoJuego::EstadoJuego(std::string dictionaryPath)
    : dictionary(std::move(dictionaryPath))
    , usuarioActual(-1, "", 0, "", "", "")
{
    bind("LoadBBDD", [this] { LoadBBDD(); });
}

EstadoJuego::~EstadoJuego()
{
    if (estadoJuego == this)
        estadoJuego = nullptr;
}

void EstadoJuego::awake()
{
    if (estadoJuego && estadoJuego != this) {
        // The first scene was loaded again: the instance that exists keeps everything.
        engine().destroy(object());
        return;
    }
    estadoJuego = this;
    engine().dontDestroyOnLoad(object());
    if (!dictionary.empty() && dictionary.front() != '/')
        dictionary = engine().services().resourcePath(dictionary);

    acceso = std::make_unique<AccessBBDD>(engine().services().dataFolder());
    Reader();
    int idx = acceso->readLenguage();
    if (idx < 0)
        idx = 0;
    setLenguage(idx);
    width = engine().screenWidth();
    height = engine().screenHeight();
}

void EstadoJuego::onDestroy()
{
    if (estadoJuego == this && acceso && !m_closed) {
        acceso->close();
        m_closed = true;
    }
}

void EstadoJuego::Reader()
{
    std::ifstream in(dictionary, std::ios::binary);
    if (!in) {
        Platform::Log::line(
            "EstadoJuego: cannot read the dictionary " + dictionary + "; every text is empty");
        languages.clear();
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    m_dictionary.read(text.str());
    languages = m_dictionary.languages;
    obj = languages.empty() ? std::map<std::string, std::string> {} : languages.back();
}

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
    };
    for (auto const& e : entries) {
        std::string value = m_dictionary.text(currentLen, e.key);
        *e.field = e.field == &title ? value : withLineBreaks(value);
    }
    if (acceso)
        acceso->setLenguage(currentLen);
}

bool EstadoJuego::ensureDatabase()
{
    if (!acceso)
        return false;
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
    return std::exchange(m_avisos, {});
}

std::string EstadoJuego::avisoDatos(int parte) const
{
    return Platform::Text::part(sAvisosDatos, ';', parte);
}

void EstadoJuego::LoadBBDD()
{
    if (acceso)
        acceso->close();
    acceso = std::make_unique<AccessBBDD>(engine().services().dataFolder());
    m_closed = false;
}
