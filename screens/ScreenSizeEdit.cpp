#include "screens/ScreenSizeEdit.h"

#include "platform/engine/Engine.h"
#include "platform/services/Display.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Ui.h"
#include "screens/ReglaDensidad.h"

#include <cmath>
#include <fstream>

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

} // namespace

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
}

std::optional<float> ScreenSizeEdit::guardarDensidadMedida(Services& services)
{
    auto medida = services.display().density();
    if (!medida)
        return std::nullopt;
    float densidad = (medida->x + medida->y) * 0.5f;
    services.settings().setFloat("dpi", densidad);
    services.settings().setFloat(chosenDiagonalKey, 0);
    return densidad;
}

float ScreenSizeEdit::densityOfDiagonal(float inches, Display const& display, int frameWidth, int frameHeight)
{
    double w = frameWidth;
    double h = frameHeight;
    double scale = 1;
    auto largest = display.largestResolution();
    auto shown = display.frameScale();
    if (largest && shown) {
        w = largest->width;
        h = largest->height;
        scale = *shown;
    }
    return static_cast<float>(std::sqrt(w * w + h * h) / inches * scale);
}

void ScreenSizeEdit::recomputeStoredDensity(Services& services, int frameWidth, int frameHeight)
{
    float diagonal = services.settings().getFloat(chosenDiagonalKey, 0);
    if (!(std::isfinite(diagonal) && diagonal > 0)) {
        guardarDensidadMedida(services);
        return;
    }
    float densidad = densityOfDiagonal(diagonal, services.display(), frameWidth, frameHeight);
    if (Display::plausible(densidad))
        services.settings().setFloat("dpi", densidad);
}

void ScreenSizeEdit::start()
{
    if (BottonSetting)
        BottonSetting->setActive(false);
    if (auto medida = guardarDensidadMedida(engine().services()))
        dpi = *medida;
    else
        Log::line(
            "ScreenSizeEdit: the display reports no pixel density; the screen size chosen by hand decides");
    if (BottonSetting && BottonSetting->parent())
        BottonSetting->parent()->setActive(false);
    engine().setResolution(1620, 1080);
    readTextFile(engine().services().resourcePath(archivoTamanos));
}

void ScreenSizeEdit::readTextFile(std::string const& file_path)
{
    std::ifstream in(file_path, std::ios::binary);
    if (!in) {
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
        std::string texto = SupportedSizes[i] + "\"";
        boton->setName(texto);
        auto* label = boton->getInChildren<Label>();
        if (label) {
            label->object().setName(texto + "Text");
            label->setText(texto);
        }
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
                auto* edit = self.get();
                if (edit && label && edit->GetDpi(*label) && edit->Holder)
                    edit->Holder->setActive(false);
            },
            SupportedSizes[i]);
        ScreenSizeHolder->addChild(std::move(boton));
    }
}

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
    return true;
}
