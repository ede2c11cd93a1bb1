#pragma once

#include <string>

namespace Platform {
class Services;
}

// Sprites are pictures named relative to the resources folder, or by a full path.
class Sprite {
public:
    static std::string path(Platform::Services const& services, std::string const& sprite);
};
