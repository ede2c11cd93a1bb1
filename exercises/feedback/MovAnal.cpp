/*
 * Shows the cambio picture on SetImage1 and schedules the return to constante by name, which is
 * why SetImage2 has to stay bound.
 */
#include "exercises/feedback/MovAnal.h"

#include "exercises/feedback/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

using namespace Platform;

MovAnal::MovAnal()
{
    bind("SetImage1", [this] { SetImage1(); });
    bind("SetImage2", [this] { SetImage2(); });
}

void MovAnal::start()
{
    // Without an Image on this object the pointer stays null and both setters leave the picture
    // alone.
    myImageComponent = object().get<Image>();
    // A picture that the scene left empty starts as the normal sprite.
    if (myImageComponent && !myImageComponent->hasPicture() && !constante.empty())
        SetImage2();
}

void MovAnal::SetImage1()
{
    if (myImageComponent)
        myImageComponent->setPicture(Sprite::path(engine().services(), cambio));
    invoke("SetImage2", 0.1);
}

void MovAnal::SetImage2()
{
    if (myImageComponent)
        myImageComponent->setPicture(Sprite::path(engine().services(), constante));
}
