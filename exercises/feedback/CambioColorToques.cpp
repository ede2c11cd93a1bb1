#include "exercises/feedback/CambioColorToques.h"

#include "exercises/feedback/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace Platform;

CambioColorToques::CambioColorToques()
{
    bind("SetImage1", [this] { SetImage1(); });
    bind("SetImage2", [this] { SetImage2(); });
}

void CambioColorToques::start()
{
    myImageComponent = object().get<Image>();
    // A picture that the scene left empty starts as the normal sprite.
    if (myImageComponent && !myImageComponent->hasPicture() && !constante.empty())
        SetImage2();
}

void CambioColorToques::update(float dt)
{
    tiempoPrevio -= dt;
}

void CambioColorToques::SetImage1()
{
    if (tiempoPrevio >= 0)
        return;
    if (myImageComponent)
        myImageComponent->setPicture(Sprite::path(engine().services(), cambio));
    // The way back is so far off that within a scene the pressed sprite stays.
    invoke("SetImage2", 300000);
    if (auto* button = object().get<Button>())
        button->setInteractable(false);
}

void CambioColorToques::SetImage2()
{
    if (myImageComponent)
        myImageComponent->setPicture(Sprite::path(engine().services(), constante));
}
