#pragma once

#include <string>
#include <string_view>

namespace Platform {

// What a list of names needs to be ordered and searched without working on the names
// themselves each time: a collation key, whose byte order is the order in which en-US
// readers sort names (the order of RegionComparer), and a search form, in which letter
// case and accents no longer count. Both are made once per name and can be stored.
class NameKeys {
public:
    // Compared as bytes (std::string's <), two keys order their names as
    // RegionComparer::compare does; names it holds equal have equal keys.
    static std::string sortKey(std::string_view name);

    // The name lower-cased as en-US writes it, then with accents and invisible format
    // characters dropped, every blank made a plain one and case folded letter by letter
    // ("José" and "JOSE" both give "jose"). Because every letter is
    // folded on its own, a text whose lower case contains another's lower case still
    // contains it after folding, so a search on these forms finds at least what a
    // case-blind search finds.
    static std::string searchForm(std::string_view text);

    // Names the rules both depend on (collation, Unicode data, folding); keys stored
    // under another version must be made again.
    static std::string version();
};

} // namespace Platform
