#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace Platform {

// One element of a parsed XmlDocument. It shares ownership of the document, so a node
// stays valid after the document object that produced it is gone.
class XmlNode {
public:
    std::string name() const;
    // Every piece of text inside the element, nested elements included, in document order.
    std::string innerText() const;
    // The element children in order; text, and the whitespace between children, are skipped.
    std::vector<XmlNode> children() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<void const> owner, pugi::xml_node_struct* node);

    std::shared_ptr<void const> m_owner;
    pugi::xml_node_struct* m_node { nullptr };
};

} // namespace Platform
