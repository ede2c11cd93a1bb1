/*
 * Returns empty and absolute paths unchanged and resolves other names through the services'
 * resource path.
 */
#include "exercises/feedback/Sprite.h"

#include "platform/services/Services.h"

std::string Sprite::path(Platform::Services const& services, std::string const& sprite)
{
    if (sprite.empty() || sprite.front() == '/')
        return sprite;
    return services.resourcePath(sprite);
}
