#include "app/DataNotice.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

using namespace Platform;

void DataNotice::install(Engine& engine)
{
    // Beside the objects that outlive scenes, so that it is drawn over every scene and a
    // load does not take it away before it was read. The watcher stays active to look
    // for notices while the card is hidden.
    auto& vigia = engine.persistentRoot().addChild("AvisoDatos");
    auto& aviso = vigia.add<DataNotice>();
    auto& card
        = Ui::panel(vigia, "avisoDatos", Rect::anchored(0.5f, 1, 0, -200, 1240, 150), Theme::surface(), 16);
    card.get<Panel>()->setBorder(Theme::danger().withAlpha(0.7f), 3);
    card.get<Panel>()->setShadow(true);
    auto& label = Ui::label(card, "avisoDatosTexto",
        { { 0, 0 }, { 1, 1 }, { -50, 0 }, { -140, -20 }, { 0.5f, 0.5f } }, "", Theme::textBody,
        Theme::danger(), Label::Align::Left);
    auto& cerrar = Ui::button(card, "OcultarAvisoDatos",
        Rect::anchored(1, 0.5f, -50, 0, Theme::minTouch, Theme::minTouch), "\u00d7", Button::Style::Quiet,
        Theme::textHeading);
    cerrar.get<Button>()->onPress("OcultarAvisoDatos", [&aviso] { aviso.OcultarAvisoDatos(); });
    aviso.bind("OcultarAvisoDatos", [&aviso] { aviso.OcultarAvisoDatos(); });
    aviso.m_card = &card;
    aviso.m_label = label.get<Label>();
    card.setActive(false);
}

void DataNotice::update(float)
{
    auto* estado = EstadoJuego::estadoJuego;
    if (!estado)
        return;
    auto nuevos = estado->tomarAvisos();
    if (nuevos.empty())
        return;
    for (auto& t : nuevos)
        m_texto += (m_texto.empty() ? "" : "\n") + t;
    if (m_label)
        m_label->setText(m_texto);
    if (m_card)
        m_card->setActive(true);
}

void DataNotice::OcultarAvisoDatos()
{
    m_texto.clear();
    if (m_card)
        m_card->setActive(false);
}
