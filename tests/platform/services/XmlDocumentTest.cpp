/*
 * Parses short XML texts and walks the result through nodes, which give a name, child elements and
 * joined text. A text that is not well formed yields no document and, if the caller passed a
 * string for it, an error message.
 */
#include "platform/services/XmlDocument.h"

#include <gtest/gtest.h>

using Platform::XmlDocument;
using Platform::XmlNode;

TEST(XmlDocument, FindsElementsAtAnyDepthInDocumentOrder)
{
    auto document
        = XmlDocument::parse("<root><language><a>1</a></language>"
                             "<group><language><b>2</b><language><c>3</c></language></language></group>"
                             "</root>",
            nullptr);
    ASSERT_TRUE(document);
    // The search goes on inside an element that already matched: the third result lies within the
    // second.
    auto found = document->findAll("language");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].innerText(), "1");
    EXPECT_EQ(found[1].children().front().name(), "b");
    EXPECT_EQ(found[2].innerText(), "3");
    EXPECT_TRUE(document->findAll("missing").empty());
}

TEST(XmlDocument, ChildrenAreElementsAndInnerTextIsAllText)
{
    auto document = XmlDocument::parse("<language>\n"
                                       "  <title>Mare<b>vo</b> one</title>\n"
                                       "  <Slogin>Start; Exit\\n now</Slogin>\n"
                                       "  <Escaped>a &amp; b <![CDATA[<raw>]]></Escaped>\n"
                                       "  loose text\n"
                                       "  <Empty/>\n"
                                       "</language>",
        nullptr);
    ASSERT_TRUE(document);
    auto language = document->findAll("language").at(0);
    auto children = language.children();
    // The loose text between the elements is not counted as a child. In the second one, the
    // backslash and the "n" are two ordinary characters of the XML and stay as they are.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].name(), "title");
    EXPECT_EQ(children[0].innerText(), "Marevo one");
    EXPECT_EQ(children[1].innerText(), "Start; Exit\\n now");
    EXPECT_EQ(children[2].innerText(), "a & b <raw>");
    EXPECT_EQ(children[3].name(), "Empty");
    EXPECT_EQ(children[3].innerText(), "");
}

TEST(XmlDocument, NodesOutliveTheirDocument)
{
    std::vector<XmlNode> nodes;
    {
        auto document = XmlDocument::parse("<language><k>kept</k></language>", nullptr);
        ASSERT_TRUE(document);
        // The nodes are copied out before the block ends and the document goes, so they must keep
        // alive whatever they refer to.
        nodes = document->findAll("k");
    }
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].innerText(), "kept");
}

TEST(XmlDocument, MalformedTextIsReported)
{
    // The last text is well formed piece by piece but has two root elements, which XML does not
    // allow.
    for (char const* text : { "", "<a><b></a>", "<a>", "not xml at all", "<a></a><b></b>" }) {
        std::string error;
        EXPECT_FALSE(XmlDocument::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_FALSE(XmlDocument::parse("<a>", nullptr));
}
