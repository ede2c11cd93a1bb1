/*
 * Reads the name, text and child elements of one element through a raw pugixml pointer. That
 * pointer is valid only while m_owner holds the tree, so children made here are given the same
 * owner.
 */
#include "platform/services/XmlNode.h"

#include <pugixml.hpp>

namespace Platform {

namespace {
// Recurses into nested elements at the place where they stand: "x", an element holding "y", then
// "z" gives "xyz". Comments and processing instructions add nothing.
void appendText(pugi::xml_node node, std::string& text)
{
    for (auto child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, text);
    }
}
} // namespace

XmlNode::XmlNode(std::shared_ptr<void const> owner, pugi::xml_node_struct* node)
    : m_owner(std::move(owner))
    , m_node(node)
{
}

std::string XmlNode::name() const
{
    return pugi::xml_node(m_node).name();
}

std::string XmlNode::innerText() const
{
    std::string text;
    appendText(pugi::xml_node(m_node), text);
    return text;
}

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> result;
    for (auto child : pugi::xml_node(m_node).children()) {
        if (child.type() == pugi::node_element)
            result.push_back(XmlNode(m_owner, child.internal_object()));
    }
    return result;
}

} // namespace Platform
