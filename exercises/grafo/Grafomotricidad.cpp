#include "exercises/grafo/Grafomotricidad.h"

#include "core/EstadoJuego.h"
#include "exercises/grafo/Grid.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "flow/CambioEscena.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "flow/Music.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Platform;

namespace {

// Fields of the entry "Grafo" read from its start; the last four are read from its end
// (GrafoTexto::fromEnd), because the instruction scene reads the last but one.
enum GrafoTexto {
    titulo = 0,
    indicacion = 1,
    cargando = 2,
    pausa = 3,
    opcionResultados = 4,
    opcionRepetir = 5,
    opcionSaltar = 6,
    celdas = 7,
    capturaFallida = 8,
    campoIlegible = 9,
    saltarFigura = 10,
};
// Counted from the end: the finish caption, the deviation label, the instruction
// scene's text and the results title.
constexpr int terminarDesdeElFinal = 4;
constexpr int desviacionDesdeElFinal = 3;
constexpr int resultadoDesdeElFinal = 1;

int figuraActual()
{
    auto* estado = EstadoJuego::estadoJuego;
    return estado ? estado->escena : 0;
}

} // namespace

Grafomotricidad::Grafomotricidad()
{
    bind("QuitarLoading", [this] { QuitarLoading(); });
    bind("CambioEscena", [this] { CambioEscena(); });
    bind("ReEntrar", [this] { ReEntrar(); });
}

void Grafomotricidad::awake()
{
    // The model picture and the grid read the field in their start steps.
    m_campoCargado = cargarCampo();
}

bool Grafomotricidad::cargarCampo()
{
    int figura = figuraActual();
    if (figura < 0 || figura >= figuras) {
        Log::line(
            "Grafomotricidad: there is no figure " + std::to_string(figura) + "; the figures are 0 to 3");
        return false;
    }
    MV_ASSERT(matrices.size() == 2 * figuras, "Grafomotricidad::cargarCampo: set the eight field assets");
    auto ruta = [this](std::string const& file) {
        return !file.empty() && file.front() == '/' ? file : engine().services().resourcePath(file);
    };
    std::string motivo;
    auto x = DeviationField::load(ruta(matrices[2 * figura]), motivo);
    std::optional<DeviationField> y;
    if (x)
        y = DeviationField::load(ruta(matrices[2 * figura + 1]), motivo);
    if (x && y && !x->sameSize(*y))
        motivo = "the two components of the field differ in size (" + std::to_string(x->tamX()) + " x "
            + std::to_string(x->tamY()) + " and " + std::to_string(y->tamX()) + " x "
            + std::to_string(y->tamY()) + ")";
    else if (x && y)
        motivo = faltaEnCampo(*x, *y);
    if (!x || !y || !motivo.empty()) {
        Log::line("Grafomotricidad: the deviation field of figure " + std::to_string(figura)
            + " cannot be used: " + motivo + "; the figure is not measured");
        matrizX = matrizY = matrizNoRetorno = DeviationField {};
        tamX = tamY = 0;
        return false;
    }
    matrizX = std::move(*x);
    matrizY = std::move(*y);
    tamX = matrizX.tamX();
    tamY = matrizX.tamY();
    matrizNoRetorno = DeviationField(tamX, tamY);
    offSetX = static_cast<float>(tamX) / static_cast<float>(engine().screenWidth());
    offSetY = static_cast<float>(tamY) / static_cast<float>(engine().screenHeight());
    return true;
}

std::string Grafomotricidad::faltaEnCampo(DeviationField const& x, DeviationField const& y)
{
    // The grid and the model picture are laid out on the cells of the whole screen; a
    // field of any other size would judge a trace against the wrong cells.
    if (x.tamX() != Grid::columnas || x.tamY() != Grid::filas)
        return "it has " + std::to_string(x.tamX()) + " x " + std::to_string(x.tamY()) + " cells where "
            + std::to_string(Grid::columnas) + " x " + std::to_string(Grid::filas) + " are needed";
    // A displacement leads to a cell of the figure, so it never reaches past the grid.
    auto fuera = [](DeviationField const& field, int limite, char const* componente) -> std::string {
        for (int i = 0; i < field.tamX(); ++i) {
            for (int j = 0; j < field.tamY(); ++j) {
                float v = field.at(i, j);
                if (!std::isfinite(v) || std::abs(v) > static_cast<float>(limite))
                    return std::string("the ") + componente + " value " + Numbers::formatFloat(v) + " of cell ("
                        + std::to_string(i) + ", " + std::to_string(j) + ") reaches past the " + std::to_string(limite)
                        + " cells of the grid";
            }
        }
        return {};
    };
    if (auto motivo = fuera(x, x.tamX() - 1, "horizontal"); !motivo.empty())
        return motivo;
    return fuera(y, y.tamY() - 1, "vertical");
}

std::string Grafomotricidad::texto(int index) const
{
    return index >= 0 && index < static_cast<int>(m_textos.size()) ? m_textos[index] : std::string {};
}

void Grafomotricidad::start()
{
    canvasTr = canvas;
    if (canvasTr)
        computeCanvasFactors();
    escena = figuraActual();
    // The four figures are one run: its log starts with the first. Each figure is drawn
    // by the patient alone; once it is finished the clinician moves on.
    setClinicianTurn(false);
    startTouchLog(now());

    auto* estado = EstadoJuego::estadoJuego;
    m_textos = Text::split(estado ? estado->sGrafo : std::string {}, ';');
    int n = static_cast<int>(m_textos.size());
    if (n < saltarFigura + 1 + terminarDesdeElFinal)
        Log::line("Grafomotricidad: the entry \"Grafo\" has " + std::to_string(n) + " parts for "
            + std::to_string(saltarFigura + 1 + terminarDesdeElFinal)
            + "; the texts without a part stay empty");
    sDesviacion = texto(n - desviacionDesdeElFinal);
    if (error)
        error->setText(emptyValueLabel(sDesviacion));
    if (siguienteTexto)
        siguienteTexto->setText(texto(n - terminarDesdeElFinal));
    if (result)
        result->setText(texto(n - resultadoDesdeElFinal));
    for (auto const& [nombre, indice] :
        std::initializer_list<std::pair<char const*, int>> { { "titulo", titulo },
            { "indicacion", indicacion }, { "loadingTexto", cargando }, { "pausaTitulo", pausa },
            { "opcionResultadosText", opcionResultados }, { "opcionRepetirText", opcionRepetir },
            { "opcionSaltarText", opcionSaltar }, { "vueltaTitulo", celdas },
            { "avisoCampoTexto", campoIlegible }, { "saltarFiguraText", saltarFigura } }) {
        if (auto* label = engine().findComponent<Label>(nombre))
            label->setText(texto(indice));
    }
    if (avisoCaptura)
        avisoCaptura->setText(texto(capturaFallida));
    // The touch way out of the pause window, from the texts every pause window shares.
    auto pausaTactil = Text::split(estado ? estado->sPausa : std::string {}, ';');
    pausaTactil.resize(std::max<size_t>(pausaTactil.size(), 2));
    if (auto* label = engine().findComponent<Label>("pausaContinuarText"))
        label->setText(pausaTactil[0]);
    if (auto* label = engine().findComponent<Label>("pausaHomeText"))
        label->setText(pausaTactil[1]);
    if (auto* figura = engine().findComponent<Label>("figuraNumero"))
        figura->setText(Numbers::formatInt(escena + 1) + " / " + Numbers::formatInt(figuras));

    mostrarCargando();
    if (!m_campoCargado) {
        m_midiendo = false;
        if (avisoCampo)
            avisoCampo->setActive(true);
    } else if (!requireDensity()) {
        // The notice of the measuring scenes leads to the start screen's size panel.
        m_midiendo = false;
    }
    // A figure that cannot be measured is not to be traced.
    if (auto* hint = engine().find("indicacion"); hint && !m_midiendo)
        hint->setActive(false);
    invoke("QuitarLoading", 1);
}

void Grafomotricidad::mostrarCargando()
{
    if (loading)
        loading->setActive(true);
    if (siguiente)
        siguiente->setActive(false);
}

void Grafomotricidad::QuitarLoading()
{
    if (loading)
        loading->setActive(false);
    // A figure that cannot be measured shows its notice and takes no drawing.
    if (!m_midiendo)
        return;
    if (siguiente)
        siguiente->setActive(true);
    showFinishAvailable();
    boolLoading = false;
}

void Grafomotricidad::showFinishAvailable()
{
    if (auto* button = siguiente ? siguiente->get<Button>() : nullptr)
        button->setInteractable(hasInk());
}

void Grafomotricidad::update(float)
{
    m_trazoEmpezado = false;
    if (boolLoading) {
        endStroke();
        return;
    }
    if (input().keyDown(Key::Escape))
        cambiarPausa();

    grafoDiscontinuo = static_cast<float>(object().children().size());
    escena = figuraActual();
    if (escena < 0 || escena >= figuras)
        return;
    auto* datos = collector();
    if (datos)
        datos->grafoDiscontinuo[escena] = grafoDiscontinuo;

    auto p = pointer();
    if (!PausaActiva && hasInk() && clinicianPressedFinish()) {
        endStroke();
        terminarFigura();
        return;
    }
    if (!p.held) {
        endStroke();
        m_punteroEnPausa = false;
        return;
    }
    // A press on the pause control is the clinician's: it is no point of the trace.
    if (p.wentDown)
        m_punteroEnPausa = onPauseControl(p.position);
    if (m_punteroEnPausa)
        return;
    Vec2 enCanvas = toCanvasUnits(p.position);
    // A finger on the finish control or on the pause window draws nothing; one that
    // comes back onto the page starts a new stroke.
    if (finishRegion.contains(enCanvas) && !PausaActiva) {
        endStroke();
        // A figure without ink has nothing to judge: Finish waits for the first stroke.
        if (hasInk())
            terminarFigura();
        return;
    }
    if (PausaActiva) {
        endStroke();
        // Each option acts once: the scene is being left, and a finger that stays on
        // the option must not click and schedule the same move on every frame.
        if (resultsRegion.contains(enCanvas)) {
            if (!m_saliendo) {
                m_saliendo = true;
                if (auto* nav = engine().findComponent<::CambioEscena>("CambioEscena"))
                    nav->IrAResultado();
            }
        } else if (retryRegion.contains(enCanvas)) {
            if (!m_saliendo) {
                m_saliendo = true;
                if (auto* music = engine().findComponent<Music>("Music"))
                    music->Reproducir();
                invoke("ReEntrar", 0.3);
            }
        } else if (skipRegion.contains(enCanvas)) {
            saltar();
        }
        return;
    }

    if (p.clinician) {
        endStroke();
        return;
    }
    if (manoLevantada || p.wentDown) {
        valores.push_back(TraceEvaluation::strokeMarker());
        manoLevantada = false;
        m_trazoEmpezado = true;
    }
    valores.push_back(p.position);
    m_trazando = true;
    m_ultimoPunto = p.position;
    showFinishAvailable();
}

void Grafomotricidad::saltar()
{
    boolLoading = true;
    mostrarCargando();
    if (auto* nav = engine().findComponent<::CambioEscena>("CambioEscena"))
        nav->SiguienteEjercicio_NoGuardar();
    else
        Log::line("Grafomotricidad: there is no scene navigation to leave the exercise by");
}

void Grafomotricidad::CambioEscena()
{
    mostrarCargando();
    // The figure's picture is left only once it is safely on disk.
    if (m_capturaPendiente) {
        m_cambioPendiente = true;
        return;
    }
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || estado->escena >= figuras - 1) {
        if (auto* control = engine().findComponent<ControlEjercicios>("ControlEjercicios"))
            control->ResultadosEntreEjercicios();
        else
            engine().loadScene("S5ResultadosEntreEjercicios");
        return;
    }
    estado->escena += 1;
    engine().loadScene("GrafoTest");
}

void Grafomotricidad::cambiarPausa()
{
    togglePause();
    PausaActiva = VentanaPAusa ? VentanaPAusa->activeSelf() : !PausaActiva;
}

void Grafomotricidad::ReEntrar()
{
    boolLoading = true;
    mostrarCargando();
    engine().loadScene("GrafoTest");
}
