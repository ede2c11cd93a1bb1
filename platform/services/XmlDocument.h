#pragma once

#include "platform/services/XmlNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A parsed XML text: element lookup by name, child elements, names and inner text.
class XmlDocument {
public:
    // No document when the text is not well-formed; *error, when given, then names the
    // problem and where it stands.
    static std::optional<XmlDocument> parse(std::string const& text, std::string* error);

    // Every element of that name, wherever it stands, in document order.
    std::vector<XmlNode> findAll(std::string_view elementName) const;

private:
    struct Impl;
    explicit XmlDocument(std::shared_ptr<Impl const> impl);

    std::shared_ptr<Impl const> m_impl;
};

} // namespace Platform
