#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Whether JPEG bytes decode whole: libjpeg reads every scan to its end, as a viewer would,
// but makes only an eighth-size picture of it, without colour conversion, which is all a
// check needs. A file cut short, or one whose data libjpeg has to skip or guess, is damaged.
class JpegCheck {
public:
    struct Result {
        bool whole { false };
        int width { 0 };
        int height { 0 };
        std::string problem; // libjpeg's words for the first fault, when not whole
    };

    static Result check(std::string_view bytes);
};

} // namespace Platform
