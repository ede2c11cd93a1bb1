/*
 * Lets the user say how large the screen is, or take what the display reports, and turns that into
 * the pixels per inch kept in the "dpi" setting. start first works the density out again for the
 * present screen, then readTextFile makes one button per size in a file plus one for the
 * measurement. A press goes to GetDpi or useMeasured, which write the settings; update compares
 * them with what it last showed and redraws the highlight and the line of text. A diagonal of 0
 * under chosenDiagonalKey stands for measured, and the choices per screen are kept under
 * chosenDiagonalsKey.
 */
#include "screens/ScreenSizeEdit.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/services/Display.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/RegularFile.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/ReglaDensidad.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace Platform;

namespace {

constexpr int columnas = 4;
constexpr float anchoBoton = 176;
constexpr float altoBoton = Theme::buttonHeight;
constexpr float hueco = 20;

std::unique_ptr<Object> botonDeTamano()
{
    auto boton = std::make_unique<Object>("ScreenSizeButton", Rect::centered(0, 0, anchoBoton, altoBoton));
    boton->add<Button>(Button::Style::Secondary);
    auto& texto = boton->addChild("ScreenSizeButtonText", Rect::fill(8));
    texto.add<Label>("", Theme::textBody, Theme::primary()).setBold(true);
    return boton;
}

// The panel's texts: the measured button's caption, then what is in force.
enum Texto {
    // The order is that of the parts in sTamanoPantalla and of the fallback texts in texto, which
    // are both indexed with these values.
    Medida,
    ElegidaAMano,
    MedidaDeLaPantalla,
    GuardadaAntes,
    Ninguna,
};

std::string texto(Texto cual)
{
    static char const* const reserva[]
        = { "Measured", "In use: {0}\" chosen by hand", "In use: measured, {0}\" as this screen reports it",
              "In use: the density stored earlier", "No size in use: choose the diagonal of this screen" };
    auto* estado = EstadoJuego::estadoJuego;
    auto parts = Text::split(estado ? estado->sTamanoPantalla : std::string {}, ';');
    if (static_cast<size_t>(cual) < parts.size() && !parts[cual].empty())
        return parts[cual];
    return reserva[cual];
}

} // namespace

// The button maker is held in a member; readTextFile calls it once per size and once more for the
// measured button.
ScreenSizeEdit::ScreenSizeEdit()
    : ScreenSizeButton(&botonDeTamano)
{
}

void ScreenSizeEdit::buildPanel(Object& root, Object& sizes)
{
    auto& edit = root.addChild("ScreenSizeEdit").add<ScreenSizeEdit>();
    auto& holder = sizes.addChild(
        "ScreenSizeHolder", Rect::anchored(0.5f, 1, 0, -440, columnas * (anchoBoton + hueco), 320));
    edit.ScreenSizeHolder = &holder;
    edit.Holder = &sizes;
    sizes.addChild("ReglaDensidad", Rect::anchored(0.5f, 0, 0, 220, 760, 90)).add<ReglaDensidad>();
    auto& enUso = Ui::label(
        sizes, "enUso", Rect::anchored(0.5f, 1, 0, -650, 760, 84), "", Theme::textBody, Theme::text());
    enUso.get<Label>()->setBold(true);
    edit.enUso = enUso.get<Label>();
}

std::optional<float> ScreenSizeEdit::guardarDensidadMedida(Services& services)
{
    auto medida = services.display().density();
    if (!medida)
        return std::nullopt;
    // The mean of both directions: 96 and 98 give 97. The diagonal is then set to 0 so that no
    // size chosen by hand counts as in force; without a measurement neither setting is touched.
    float densidad = (medida->x + medida->y) * 0.5f;
    services.settings().setFloat("dpi", densidad);
    services.settings().setFloat(chosenDiagonalKey, 0);
    return densidad;
}

// Pixels along the diagonal over inches, scaled to framebuffer pixels. For 27 inches at 3840 x
// 2160 the diagonal is about 4406 pixels, so 163 per inch, or 82 with a scale of 0.5. The inches
// must be above 0, which chosenDiagonalFor and GetDpi make sure of.
float ScreenSizeEdit::densityOfDiagonal(float inches, Display const& display, int frameWidth, int frameHeight)
{
    double w = frameWidth;
    double h = frameHeight;
    double scale = 1;
    auto largest = display.largestResolution();
    auto shown = display.frameScale();
    // Both are needed together; with either missing, the frame's size stands in with a scale of 1.
    if (largest && shown) {
        w = largest->width;
        h = largest->height;
        scale = *shown;
    }
    return static_cast<float>(std::sqrt(w * w + h * h) / inches * scale);
}

// A diagonal remembered for this very screen wins over the measurement. If there is none, or it
// gives an implausible density, the measurement is stored, and if that is missing too the settings
// stay as they were.
void ScreenSizeEdit::recomputeStoredDensity(Services& services, int frameWidth, int frameHeight)
{
    auto const& display = services.display();
    if (auto diagonal = chosenDiagonalFor(services.settings(), display.screenIdentity())) {
        float densidad = densityOfDiagonal(*diagonal, display, frameWidth, frameHeight);
        if (Display::plausible(densidad)) {
            services.settings().setFloat("dpi", densidad);
            services.settings().setFloat(chosenDiagonalKey, *diagonal);
            return;
        }
    }
    guardarDensidadMedida(services);
}

std::optional<float> ScreenSizeEdit::chosenDiagonalFor(Settings const& settings, std::string const& screen)
{
    std::istringstream lines(settings.getString(chosenDiagonalsKey));
    std::string line;
    while (std::getline(lines, line)) {
        auto tab = line.find('\t');
        // Each line is the diagonal, a tab and the screen's identity. The cut is at the first tab,
        // and the whole rest must equal the identity, so a screen whose name merely begins alike
        // does not match.
        if (tab == std::string::npos || line.compare(tab + 1, std::string::npos, screen) != 0)
            continue;
        auto diagonal = Numbers::parseFloat(std::string_view(line).substr(0, tab));
        if (diagonal && std::isfinite(*diagonal) && *diagonal > 0)
            return diagonal;
    }
    return std::nullopt;
}

// Writes the whole list anew: lines of other screens stay, this screen's and those without a tab
// go, and the new one is added at the end, which keeps one line for this screen. With no diagonal
// given, the screen is simply forgotten.
void ScreenSizeEdit::rememberDiagonal(
    Settings& settings, std::string const& screen, std::optional<float> diagonal)
{
    std::istringstream lines(settings.getString(chosenDiagonalsKey));
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos || line.compare(tab + 1, std::string::npos, screen) == 0)
            continue;
        kept += line + "\n";
    }
    if (diagonal)
        kept += Numbers::formatFloat(*diagonal) + "\t" + screen + "\n";
    settings.setString(chosenDiagonalsKey, kept);
}

void ScreenSizeEdit::start()
{
    if (BottonSetting)
        BottonSetting->setActive(false);
    auto& services = engine().services();
    // Comes before dpi is read, so dpi gets the value worked out for the present screen when there
    // is one.
    recomputeStoredDensity(services, engine().screenWidth(), engine().screenHeight());
    if (auto stored = Display::storedDensity(services.settings()))
        dpi = *stored;
    if (!services.display().density())
        Log::line(
            "ScreenSizeEdit: the display reports no pixel density; the screen size chosen by hand decides");
    if (BottonSetting && BottonSetting->parent())
        BottonSetting->parent()->setActive(false);
    engine().setResolution(1620, 1080);
    readTextFile(services.resourcePath(archivoTamanos));
}

void ScreenSizeEdit::update(float)
{
    float diagonal = engine().services().settings().getFloat(chosenDiagonalKey, 0);
    std::string text = inForceText();
    // The wording is compared as well as the diagonal, so a switch from measured to stored density
    // is noticed although both have diagonal 0.
    if (text == m_shownInForce && diagonal == m_shownDiagonal)
        return;
    m_shownInForce = text;
    m_shownDiagonal = diagonal;
    if (enUso)
        enUso->setText(text);
    // The button of the diagonal in force is the highlighted one.
    if (ScreenSizeHolder) {
        for (auto const& child : ScreenSizeHolder->children()) {
            auto* boton = child->get<Button>();
            auto* label = child->getInChildren<Label>();
            if (!boton || !label)
                continue;
            // The caption is read back as a number, 15.6 without its inch sign, and compared with
            // the stored diagonal, which GetDpi takes from the same caption. The measured button
            // counts only while the display reports a density.
            bool enVigor = child.get() == medida
                ? diagonal == 0 && engine().services().display().density().has_value()
                : Numbers::parseFloat(Text::replaceAll(label->text(), "\"", "")) == diagonal;
            boton->setStyle(enVigor ? Button::Style::Primary : Button::Style::Secondary);
            label->setColor(enVigor ? Theme::onPrimary() : Theme::primary());
        }
    }
    if (medida) {
        if (auto* boton = medida->get<Button>())
            boton->setInteractable(engine().services().display().density().has_value());
        if (auto* label = medida->getInChildren<Label>())
            label->setText(texto(Medida));
    }
}

std::string ScreenSizeEdit::inForceText() const
{
    auto& services = engine().services();
    float diagonal = services.settings().getFloat(chosenDiagonalKey, 0);
    if (std::isfinite(diagonal) && diagonal > 0)
        return Text::replaceAll(texto(ElegidaAMano), "{0}", Numbers::formatFloat(diagonal));
    auto const& display = services.display();
    auto stored = Display::storedDensity(services.settings());
    auto largest = display.largestResolution();
    auto scale = display.frameScale();
    if (display.density() && stored && largest && scale) {
        // The diagonal the measurement stands for: the screen's pixels across its corners,
        // in framebuffer pixels, over the framebuffer pixels per inch.
        double pixels = std::hypot(largest->width, largest->height) * *scale;
        // The reverse of densityOfDiagonal: 4406 pixels at 163.2 per inch show as 27.0.
        return Text::replaceAll(
            texto(MedidaDeLaPantalla), "{0}", Numbers::formatFixed(static_cast<float>(pixels / *stored), 1));
    }
    return texto(stored ? GuardadaAntes : Ninguna);
}

void ScreenSizeEdit::readTextFile(std::string const& file_path)
{
    std::string reason;
    std::ifstream in;
    // A path that fails the check is never opened, so both failures end in the one message below.
    // The return there also leaves out the measured button.
    if (Platform::RegularFile::check(file_path, reason))
        in.open(file_path, std::ios::binary);
    if (!in.is_open()) {
        Log::line(
            "ScreenSizeEdit: cannot read the size file " + file_path + "; no size can be chosen by hand");
        return;
    }
    std::string linea;
    while (std::getline(in, linea)) {
        // A file written on Windows ends its lines with a carriage return, which is not
        // part of the size; an empty line holds no size at all.
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        if (linea.empty())
            continue;
        SupportedSizes.push_back(linea);
    }
    if (!ScreenSizeHolder || !ScreenSizeButton)
        return;
    for (size_t i = 0; i < SupportedSizes.size(); ++i) {
        auto boton = ScreenSizeButton();
        // Inside the loop this string hides the function texto, which is used again after it.
        std::string texto = SupportedSizes[i] + "\"";
        boton->setName(texto);
        auto* label = boton->getInChildren<Label>();
        if (label) {
            label->object().setName(texto + "Text");
            label->setText(texto);
        }
        // Cells fill row by row from the top left. Index 5 lands in row 1, column 1, so its x is
        // 10 + 88 + 196 = 294.
        float fila = static_cast<float>(i / columnas);
        float columna = static_cast<float>(i % columnas);
        auto rect = boton->rect();
        rect.anchorMin = rect.anchorMax = { 0, 1 };
        rect.position = { hueco / 2 + anchoBoton / 2 + columna * (anchoBoton + hueco),
            -altoBoton / 2 - fila * (altoBoton + hueco) };
        boton->setRect(rect);
        auto* b = boton->get<Button>();
        b->onPress(
            "GetDpi",
            [self = weak<ScreenSizeEdit>(), label] {
                // The panel closes only when GetDpi has accepted the size; after a refusal it
                // stays open for another choice.
                auto* edit = self.get();
                if (edit && label && edit->GetDpi(*label) && edit->Holder)
                    edit->Holder->setActive(false);
            },
            SupportedSizes[i]);
        ScreenSizeHolder->addChild(std::move(boton));
    }
    // After the sizes, the way back to what the display reports.
    auto boton = ScreenSizeButton();
    boton->setName("usarMedida");
    auto rect = boton->rect();
    // The cell after the last size: with 8 sizes, row 2, column 0.
    size_t i = SupportedSizes.size();
    rect.anchorMin = rect.anchorMax = { 0, 1 };
    rect.position = { hueco / 2 + anchoBoton / 2 + static_cast<float>(i % columnas) * (anchoBoton + hueco),
        -altoBoton / 2 - static_cast<float>(i / columnas) * (altoBoton + hueco) };
    boton->setRect(rect);
    if (auto* label = boton->getInChildren<Label>()) {
        label->object().setName("usarMedidaText");
        label->setText(texto(Medida));
    }
    boton->get<Button>()->onPress("useMeasured", [self = weak<ScreenSizeEdit>()] {
        auto* edit = self.get();
        if (edit && edit->useMeasured() && edit->Holder)
            edit->Holder->setActive(false);
    });
    medida = &ScreenSizeHolder->addChild(std::move(boton));
    // GetDpi and useMeasured never store -1, so the next update does not return early and gives
    // the new buttons their style.
    m_shownDiagonal = -1;
}

bool ScreenSizeEdit::useMeasured()
{
    auto& services = engine().services();
    if (!services.display().density()) {
        Log::line("ScreenSizeEdit: the display reports no size to measure with; the stored density stays");
        return false;
    }
    // Otherwise recomputeStoredDensity would bring the size chosen by hand back at the next start.
    rememberDiagonal(services.settings(), services.display().screenIdentity(), std::nullopt);
    if (auto medida = guardarDensidadMedida(services))
        dpi = *medida;
    return true;
}

// Checks everything before writing anything, so a refusal leaves dpi and the settings as they
// were. An accepted size is stored three times: as the density, as the diagonal in force and as
// the diagonal remembered for this screen.
bool ScreenSizeEdit::GetDpi(Label const& label)
{
    std::string texto;
    for (char c : label.text()) {
        if (c != '"')
            texto += c;
    }
    auto diagonal = Numbers::parseFloat(texto);
    if (!diagonal || !std::isfinite(*diagonal) || *diagonal <= 0) {
        Log::line("ScreenSizeEdit: \"" + label.text()
            + "\" is not a screen size; the stored density stays as it was");
        return false;
    }
    auto const& display = engine().services().display();
    if (!display.largestResolution() || !display.frameScale())
        Log::line("ScreenSizeEdit: no window reports the screen's resolution; the frame's own size stands "
                  "for the screen");
    float densidad = densityOfDiagonal(*diagonal, display, engine().screenWidth(), engine().screenHeight());
    if (!Display::plausible(densidad)) {
        Log::line(
            "ScreenSizeEdit: a screen of " + texto + " inches gives no usable density; the stored one stays");
        return false;
    }
    dpi = densidad;
    engine().services().settings().setFloat("dpi", dpi);
    engine().services().settings().setFloat(chosenDiagonalKey, *diagonal);
    rememberDiagonal(engine().services().settings(), display.screenIdentity(), *diagonal);
    return true;
}
