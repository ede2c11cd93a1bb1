#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The localisation dictionary: one map of key to text per "language" element of the XML
// text, in document order, so that the position of a map is the language index.
class Dictionary {
public:
    // False, with a log line and no languages, when the text is not well-formed XML.
    bool read(std::string const& xmlText);

    // The text of key in that language. An index without a language falls back to the
    // first language; a key the language lacks gives "". Both are logged.
    std::string text(int language, std::string const& key) const;
    int count() const { return static_cast<int>(languages.size()); }

    std::vector<std::map<std::string, std::string>> languages;

private:
    mutable std::set<int> m_reportedIndices;
};
