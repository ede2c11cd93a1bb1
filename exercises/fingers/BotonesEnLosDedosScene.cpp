// The scene of the finger buttons: its objects and controls, built in code.
#include "core/EstadoJuego.h"
#include "exercises/ExerciseUi.h"
#include "exercises/fingers/BotonesEnLosDedos.h"
#include "exercises/fingers/DedosComparer.h"
#include "exercises/fingers/ToquesCalibracion.h"
#include "flow/CambioEscena.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

#include <algorithm>

using namespace Platform;

// Fields of the entry "MovimientosAnaliticos" are listed beside it in the dictionary.
void BotonesEnLosDedos::buildScene(Object& root)
{
    auto& nav = CambioEscena::addTo(root);
    // The touch buttons find the test on the camera's object.
    auto& holder = root.addChild(Camera::mainName);
    auto& test = holder.add<BotonesEnLosDedos>();
    auto& canvas = ExerciseUi::canvas(root, test);

    auto& header = ExerciseUi::header(canvas, 100);
    ExerciseUi::title(header, test, 0);

    // The finger buttons in a row under the header, each with its check mark.
    for (int d = 0; d < fingers; ++d) {
        float x = -560 + 280.f * d;
        auto& b = Ui::button(canvas, "botonesDedos[" + std::to_string(d) + "]",
            Rect::anchored(0.5f, 1, x - 100, -175, 230, 96), "", Button::Style::Secondary, Theme::textLarge);
        b.get<Button>()->onPress(
            "dedosIdentificar", [&test, d] { test.dedosIdentificar(d); }, std::to_string(d));
        b.get<Button>()->setInteractable(false);
        test.botonesDedos[d] = &b;
        auto& check = Ui::panel(canvas, "checkDedos[" + std::to_string(d) + "]",
            Rect::anchored(0.5f, 1, x + 40, -140, 56, 56), Theme::success(), 28);
        Ui::label(check, "marca", Rect::fill(), "\u2713", Theme::textLarge, Theme::onPrimary())
            .get<Label>()
            ->setBold(true);
        check.setActive(false);
        test.checkDedos[d] = &check;
    }

    // The instructions of each phase, one at a time in the same place.
    for (int i = 0; i < 4; ++i) {
        auto& panel = Ui::panel(canvas, "instrucciones" + std::to_string(i + 1),
            Rect::anchored(0.5f, 0, -170, 120, 1160, 170), Theme::primarySoft(), 24);
        ExerciseUi::text(panel, test, i < 3 ? i + 1 : 10, Rect::fill(24), Theme::textBody, Theme::text());
        panel.add<CachedLayer>();
        panel.setActive(false);
        test.instrucciones[i] = &panel;
    }

    auto nextButton = [&](std::string const& name) -> Object& {
        auto& b = Ui::button(canvas, name, Rect::anchored(1, 0, -220, 120, 320, Theme::buttonHeight), "",
            Button::Style::Primary, Theme::textLarge);
        b.setActive(false);
        return b;
    };
    test.botonSiguiente = &nextButton("botonSiguiente");
    test.botonSiguiente->get<Button>()->onPress("ComenzarTest", [&test] { test.ComenzarTest(); });
    test.botonSiguiente2 = &nextButton("botonSiguiente2");
    nav.bindButton(*test.botonSiguiente2, "SiguienteEjercicio");

    // One line per finger test; it stays beside the hand, presses pass around it.
    auto& results = Ui::panel(
        canvas, "panelResultados", Rect::anchored(1, 0.5f, -190, -20, 300, 600), Theme::surface(), 24);
    results.get<Panel>()->setBorder(Theme::border(), 2);
    test.puntuacion = &ExerciseUi::text(results, test, 11, Rect::fill(24), Theme::textBody, Theme::text(),
        Label::Align::Center, "puntuacion");
    test.puntuacion->setVAlign(Label::VAlign::Top);
    test.puntuacion->setBold(true);
    results.setActive(false);
    test.panelResultados = &results;

    ExerciseUi::countdown(canvas, test, { 0.5f, 0.55f });
    test.cuentaAtras->setActive(false);

    // The touch buttons, above everything the hand may rest on.
    for (int t = 0; t < touchButtons; ++t) {
        auto& label = Ui::label(canvas, "TextoToquesCalibracion[" + std::to_string(t) + "]",
            Rect::anchored(0.5f, 0.5f, 0, 0, 240, 56), "", Theme::textLarge, Theme::text());
        label.get<Label>()->setBold(true);
        label.setActive(false);
        auto& b = Ui::button(canvas, "botonesToques[" + std::to_string(t) + "]",
            Rect::anchored(0.5f, 0.5f, 0, 0, 110, 110), "", Button::Style::Custom, Theme::textBody);
        auto* button = b.get<Button>();
        button->setColor(Theme::primary().withAlpha(0.45f));
        button->setRadius(55);
        // The fingertips that rest on the buttons press them, not the clinician.
        button->setPressedByPatient(true);
        // Pressable while the hand is placed, so that the buttons look live; presses do
        // nothing until a finger is named.
        auto& calibration = b.add<ToquesCalibracion>();
        calibration.TextoToquesCalibracion = label.get<Label>();
        button->onPress("Toques", [&calibration] { calibration.Toques(); });
        button->onPress(
            "toques", [&test, t] { test.toques(t); }, std::to_string(t));
        b.setActive(false);
        test.botonesToques[t] = &b;
    }

    ExerciseUi::pauseWindow(canvas, test, nav, 12, false);
}
