/*
 * Builds the start screen and answers its buttons. buildScene creates the objects, registers each
 * text label in tTextos under a fixed index and connects the buttons to the methods; start then
 * ends a session left over, picks the language and fills the labels through CambiarTextos. A
 * language change goes the same way: EstadoJuego gets the new language first, then the labels are
 * filled again from its texts. The size panel is built hidden and is shown by toggleSizes, or at
 * arrival when another scene asked for it.
 */
#include "screens/Slogin.h"

#include "core/EstadoJuego.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Ui.h"
#include "screens/ScreenSizeEdit.h"
#include "screens/SessionNavigation.h"

#include <utility>

using namespace Platform;

namespace {
// Kept outside the component because it is set while another scene runs, before the Slogin that
// reads it exists.
bool abrirTamanosAlLlegar = false;
}

Slogin::Slogin()
{
    bind("Castellano", [this] { Castellano(); });
    bind("Ingles", [this] { Ingles(); });
    bind("bSbuscarUsuario", [this] { bSbuscarUsuario(); });
    bind("Quit", [this] { Quit(); });
    bind("Logo", [this] { Logo(); });
    bind("toggleSizes", [this] { toggleSizes(); });
    bind("CambiarTextos", [this] { CambiarTextos(); });
}

void Slogin::start()
{
    engine().services().useInvariantNumberFormat();
    // Arriving here ends any session: the next one starts with a new sequencer and an
    // empty collector.
    if (auto* control = engine().findComponent<ControlEjercicios>("ControlEjercicios")) {
        // The sequencer leaves the session while it still exists; its object is destroyed
        // afterwards.
        control->dejarSesion();
        engine().destroy(control->object());
    }
    if (auto* datos = engine().findComponent<DatosQueGuardar>("Datos"))
        engine().destroy(datos->object());

    // The group's page is offered only where its address is set.
    if (auto* logo = engine().find("Logo"))
        logo->setActive(!SessionNavigation::direccionDelGrupo(engine().services()).empty());

    // Catalan and Basque systems also get Spanish; the remaining languages get English. Either
    // call fills the labels too, so start needs no separate CambiarTextos.
    auto language = engine().services().systemLanguage();
    if (language == "es" || language == "ca" || language == "eu")
        Castellano();
    else
        Ingles();
    // The exchange comes first in the condition, so the request is cleared even without a panel
    // and opens it for one arrival at most.
    if (std::exchange(abrirTamanosAlLlegar, false) && sizes)
        sizes->setActive(true);
}

void Slogin::openSizesOnArrival()
{
    abrirTamanosAlLlegar = true;
}

void Slogin::Castellano()
{
    if (EstadoJuego::estadoJuego)
        EstadoJuego::estadoJuego->setLenguage(1);
    CambiarTextos();
}

void Slogin::Ingles()
{
    if (EstadoJuego::estadoJuego)
        EstadoJuego::estadoJuego->setLenguage(0);
    CambiarTextos();
}

void Slogin::bSbuscarUsuario()
{
    engine().loadScene("S2buscarUsuario");
}

void Slogin::Quit()
{
    engine().services().quit();
}

void Slogin::Logo()
{
    // The address is read again at the press, so an empty setting is logged here even though start
    // also hides the button in that case.
    auto address = SessionNavigation::direccionDelGrupo(engine().services());
    if (address.empty()) {
        Log::line("Slogin: the research group's address \"logoUrl\" is not set; nothing is opened");
        return;
    }
    engine().services().openUrl(address);
}

void Slogin::toggleSizes()
{
    if (sizes)
        sizes->setActive(!sizes->activeSelf());
}

void Slogin::CambiarTextos()
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado || tTextos.empty())
        return;
    tTextos[0]->setText(estado->title);
    // The title has a field of its own and takes tTextos[0], so the parts are shifted by one:
    // parts[0] goes to tTextos[1]. buildScene makes ten labels, 0 to 9, which leaves room for nine
    // parts; a tenth is logged and dropped. With fewer parts the remaining labels keep their text.
    // The loop does not test for null, so buildScene must fill every index up to the highest.
    auto parts = Text::split(estado->sLogin, ';');
    if (parts.size() > tTextos.size() - 1)
        Log::line("Slogin: the start screen text has " + std::to_string(parts.size()) + " parts for "
            + std::to_string(tTextos.size() - 1) + " labels; the rest is not shown");
    for (size_t i = 0; i < parts.size() && i + 1 < tTextos.size(); ++i)
        tTextos[i + 1]->setText(parts[i]);
    // The index in languageButtons is the number given to setLenguage: 0 for English, 1 for
    // Spanish.
    for (int i = 0; i < 2; ++i) {
        if (auto* b = languageButtons[i] ? languageButtons[i]->get<Button>() : nullptr)
            b->setStyle(estado->leng == i ? Button::Style::Primary : Button::Style::Secondary);
    }
}

void Slogin::buildScene(Object& root)
{
    root.addChild("EstadoJuego").add<EstadoJuego>("dictionary.xml");

    auto& screen = root.addChild("Canvas");
    auto& slogin = screen.add<Slogin>();

    // The index decides which part of the text a label shows, not the order of creation. The
    // labels are made out of order, so the vector grows as needed: after caption 7 it has eight
    // entries, and 2 to 6 stay null until their labels are made.
    auto label
        = [&](Object& parent, int index, Rect rect, float size, Color color, Label::Align align) -> Label& {
        auto& o = Ui::label(parent, "tTextos[" + std::to_string(index) + "]", rect, "", size, color, align);
        auto* l = o.get<Label>();
        if (slogin.tTextos.size() <= static_cast<size_t>(index))
            slogin.tTextos.resize(index + 1, nullptr);
        slogin.tTextos[index] = l;
        return *l;
    };
    // Registers the caption that Ui::button made as the button's first child, so that
    // CambiarTextos can fill it like a plain label.
    auto captionOf = [&](Object& button, int index) {
        auto& caption = *button.children().front();
        caption.setName("tTextos[" + std::to_string(index) + "]");
        if (slogin.tTextos.size() <= static_cast<size_t>(index))
            slogin.tTextos.resize(index + 1, nullptr);
        slogin.tTextos[index] = caption.get<Label>();
    };

    // The brand side: a full-height magenta band with the title.
    auto& brand = Ui::panel(
        screen, "Marca", { { 0, 0 }, { 0.42f, 1 }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } }, Theme::primary(), 0);
    auto& title = label(brand, 0, Rect::anchored(0.5f, 0.58f, 0, 0, 560, 160), Theme::textTitle * 1.3f,
        Theme::onPrimary(), Label::Align::Left);
    title.setBold(true);
    label(brand, 1, Rect::anchored(0.5f, 0.45f, 0, 0, 560, 120), Theme::textLarge, Theme::onPrimary(),
        Label::Align::Left);
    auto& logo = Ui::button(brand, "Logo", Rect::anchored(0.5f, 0, 0, 90, 560, Theme::buttonHeight), "",
        Button::Style::Custom, Theme::textBody);
    logo.get<Button>()->setColor(Theme::onPrimary().withAlpha(0.14f));
    // The handlers hold the component itself, which lives on in the scene; label and captionOf
    // refer to locals of this function and must not be kept in a handler.
    logo.get<Button>()->onPress("Logo", [&slogin] { slogin.Logo(); });
    captionOf(logo, 7);
    logo.getInChildren<Label>()->setColor(Theme::onPrimary());

    // The action side: language choice on top, the main actions in the middle.
    auto& side = screen.addChild("Acciones", { { 0.42f, 0 }, { 1, 1 }, { 0, 0 }, { 0, 0 }, { 0.5f, 0.5f } });
    label(side, 5, Rect::anchored(0.5f, 1, -150, -90, 200, 60), Theme::textBody, Theme::textMuted(),
        Label::Align::Right);
    // The widths fit around the centre line: the word before the buttons ends at -50, English runs
    // from -40 to 120 and Spanish from 140 to 300.
    auto& english = Ui::button(side, "Ingles", Rect::anchored(0.5f, 1, 40, -90, 160, Theme::minTouch),
        "English", Button::Style::Secondary, Theme::textBody);
    english.get<Button>()->onPress("Ingles", [&slogin] { slogin.Ingles(); });
    auto& spanish = Ui::button(side, "Castellano", Rect::anchored(0.5f, 1, 220, -90, 160, Theme::minTouch),
        "Español", Button::Style::Secondary, Theme::textBody);
    spanish.get<Button>()->onPress("Castellano", [&slogin] { slogin.Castellano(); });
    slogin.languageButtons[0] = &english;
    slogin.languageButtons[1] = &spanish;

    auto& patients = Ui::button(side, "bSbuscarUsuario", Rect::anchored(0.5f, 0.5f, 0, 90, 560, 120), "",
        Button::Style::Primary, Theme::textHeading);
    patients.get<Button>()->onPress("bSbuscarUsuario", [&slogin] { slogin.bSbuscarUsuario(); });
    captionOf(patients, 2);
    auto& sizesButton = Ui::button(side, "toggleSizes",
        Rect::anchored(0.5f, 0.5f, 0, -50, 560, Theme::buttonHeight), "", Button::Style::Secondary);
    sizesButton.get<Button>()->onPress("toggleSizes", [&slogin] { slogin.toggleSizes(); });
    captionOf(sizesButton, 4);
    auto& quit = Ui::button(side, "Quit", Rect::anchored(0.5f, 0.5f, 0, -160, 560, Theme::buttonHeight), "",
        Button::Style::Quiet);
    quit.get<Button>()->onPress("Quit", [&slogin] { slogin.Quit(); });
    captionOf(quit, 3);

    // The screen-size panel lies over the actions while it is shown.
    auto& sizes = Ui::panel(side, "sizes", Rect::fill(40), Theme::surface());
    sizes.get<Panel>()->setShadow(true);
    // Keeps presses on the panel from reaching the action buttons that lie under it.
    sizes.get<Panel>()->setBlocksPresses(true);
    auto& heading = label(sizes, 6, Rect::anchored(0.5f, 1, 0, -70, 760, 70), Theme::textHeading,
        Theme::text(), Label::Align::Left);
    heading.setBold(true);
    label(sizes, 8, Rect::anchored(0.5f, 1, 0, -160, 760, 100), Theme::textBody, Theme::textMuted(),
        Label::Align::Left);
    auto& close = Ui::button(sizes, "cerrarSizes", Rect::anchored(0.5f, 0, 0, 80, 300, Theme::buttonHeight),
        "", Button::Style::Primary);
    // The panel is open whenever this button can be pressed, so the same toggle closes it.
    close.get<Button>()->onPress("toggleSizes", [&slogin] { slogin.toggleSizes(); });
    captionOf(close, 9);
    ScreenSizeEdit::buildPanel(root, sizes);
    sizes.setActive(false);
    slogin.sizes = &sizes;
}
