/*
 * Parses XML text with pugixml and finds elements in the tree by name. The tree lives in a shared
 * Impl, and each node handed out takes a share of it, so results stay usable after the document
 * object is gone.
 */
#include "platform/services/XmlDocument.h"

#include <pugixml.hpp>
#include <string>

namespace Platform {

struct XmlDocument::Impl {
    pugi::xml_document document;
};

XmlDocument::XmlDocument(std::shared_ptr<Impl const> impl)
    : m_impl(std::move(impl))
{
}

std::optional<XmlDocument> XmlDocument::parse(std::string const& text, std::string* error)
{
    auto impl = std::make_shared<Impl>();
    auto result = impl->document.load_buffer(text.data(), text.size());
    if (!result) {
        if (error)
            *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return std::nullopt;
    }
    // pugixml takes a fragment with several top-level elements; a document has one.
    size_t roots = 0;
    // Only elements count. Text with two elements side by side at the top gets through the parser
    // but gives roots == 2 here and is refused.
    for (auto child : impl->document.children())
        roots += child.type() == pugi::node_element ? 1 : 0;
    if (roots != 1) {
        if (error)
            *error = "the text has " + std::to_string(roots) + " top-level elements instead of one";
        return std::nullopt;
    }
    return XmlDocument(std::move(impl));
}

std::vector<XmlNode> XmlDocument::findAll(std::string_view elementName) const
{
    std::vector<XmlNode> found;
    // Depth first, parents before their children: that is document order.
    std::vector<pugi::xml_node> pending { m_impl->document };
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        if (node.type() == pugi::node_element && elementName == node.name())
            found.push_back(XmlNode(m_impl, node.internal_object()));
        // The children go onto the stack last to first, so the first child is popped next, and its
        // whole subtree is finished before its next sibling. With children b and c, c is pushed,
        // then b, and b comes out first.
        for (auto child = node.last_child(); child; child = child.previous_sibling())
            pending.push_back(child);
    }
    return found;
}

} // namespace Platform
