#include "app/UnavailableSceneNotice.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

using namespace Platform;

void UnavailableSceneNotice::install(Engine& engine, std::function<std::string()> texto)
{
    engine.onLoadRefused([&engine, texto = std::move(texto)](std::string const&) {
        auto* aviso = engine.findComponent<UnavailableSceneNotice>("avisoNoDisponible");
        if (!aviso) {
            // It lives beside the objects that outlive scenes, so that it is drawn over
            // every scene and a load does not cut it short.
            auto& card = Ui::panel(engine.persistentRoot(), "avisoNoDisponible",
                Rect::anchored(0.5f, 0, 0, 200, 1000, 120), Theme::header().withAlpha(0.92f), 20);
            auto& label = Ui::label(card, "avisoNoDisponibleTexto", Rect::fill(20), "", Theme::textBody,
                Theme::onPrimary(), Label::Align::Center);
            aviso = &card.add<UnavailableSceneNotice>();
            aviso->m_label = label.get<Label>();
        }
        aviso->show(texto());
    });
}

void UnavailableSceneNotice::show(std::string const& text)
{
    if (m_label)
        m_label->setText(text);
    m_left = seconds;
    object().setActive(true);
}

void UnavailableSceneNotice::update(float dt)
{
    m_left -= dt;
    if (m_left <= 0)
        object().setActive(false);
}
