/*
 * Loads the dictionary XML into per-language maps and answers text lookups from them. Each read
 * discards the earlier contents first, so a failed parse leaves nothing to look up. Lookups always
 * return a string, falling back and logging when the index or key is unknown.
 */
#include "core/Dictionary.h"

#include "platform/services/Log.h"
#include "platform/services/XmlDocument.h"

bool Dictionary::read(std::string const& xmlText)
{
    languages.clear();
    // A new dictionary may hold other languages, so a wrong index is reported afresh after each
    // read.
    m_reportedIndices.clear();
    std::string error;
    auto document = Platform::XmlDocument::parse(xmlText, &error);
    if (!document) {
        Platform::Log::line("Dictionary: the dictionary is not well-formed XML: " + error);
        return false;
    }
    for (auto const& language : document->findAll("language")) {
        std::map<std::string, std::string> entries;
        for (auto const& child : language.children()) {
            // Keeping the first of a repeated key lets the rest of the language load.
            auto [it, added] = entries.emplace(child.name(), child.innerText());
            if (!added)
                Platform::Log::line("Dictionary: language " + std::to_string(languages.size())
                    + " repeats the key " + child.name() + "; the first one is kept");
        }
        languages.push_back(std::move(entries));
    }
    if (languages.empty())
        Platform::Log::line("Dictionary: the dictionary holds no \"language\" element");
    // A well-formed document without languages still counts as read; every lookup then gives "".
    return true;
}

std::string Dictionary::text(int language, std::string const& key) const
{
    int index = language;
    if (index < 0 || index >= count()) {
        // Screens ask for many keys in a row; one line per wrong index is enough.
        if (m_reportedIndices.insert(language).second)
            Platform::Log::line("Dictionary: there is no language " + std::to_string(language)
                + "; the texts of language 0 are used");
        index = 0;
    }
    // False only when no language is loaded: index 0 is then not below a count of 0.
    if (index < count()) {
        auto const& entries = languages[index];
        if (auto it = entries.find(key); it != entries.end())
            return it->second;
    }
    Platform::Log::line("Dictionary: language " + std::to_string(index) + " has no text for the key " + key);
    return "";
}
