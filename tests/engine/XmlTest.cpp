/*
 * Pins down how Xml reports parse failures and converts values. The first test covers the error
 * text, the second reads one small document through the typed getters and then calls the
 * converters directly. A getter returns the caller's fallback when the value is absent or is not
 * entirely a number in range.
 */
#include <gtest/gtest.h>

#include "engine/Xml.h"

namespace {

using engine::Xml;

TEST(XmlTest, ParseErrorsNameTheSourceAndThePlace) {
    pugi::xml_document doc;
    std::string error;
    EXPECT_FALSE(Xml::Parse(doc, "<a>\n  <b>\n</a>", "Puzzles/level_003.xml", error));
    EXPECT_EQ(error.rfind("Puzzles/level_003.xml: line 3, column ", 0), 0u) << error;
    EXPECT_FALSE(Xml::Parse(doc, "", "empty.xml", error));
    EXPECT_NE(error.find("empty.xml"), std::string::npos);
    // A document without a root element is refused, even though a comment alone is no syntax
    // error.
    EXPECT_FALSE(Xml::Parse(doc, "<!-- only a comment -->", "c.xml", error));
    EXPECT_EQ(error.rfind("c.xml: ", 0), 0u) << error;
    EXPECT_TRUE(Xml::Parse(doc, "<a x='1'/>", "ok.xml", error));
    EXPECT_EQ(std::string(doc.document_element().name()), "a");
}

TEST(XmlTest, TypedReadsFallBackOnMissingOrMalformedValues) {
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(Xml::Parse(doc,
                           "<level id=' 12 ' big='99999999999' bad='1x' f='-0.5' yes='True'>"
                           "<goldTime>+45</goldTime><name>Tower &amp; Gate</name>"
                           "<ratio>2.5e1</ratio><flag>0</flag><empty/></level>",
                           "t", error));
    const pugi::xml_node level = doc.child("level");
    // Blanks around the number are ignored, whereas the trailing letter in "1x" spoils the whole
    // value.
    EXPECT_EQ(Xml::AttributeInt(level, "id", -1), 12);
    EXPECT_EQ(Xml::AttributeInt(level, "big", -1), -1);  // out of range
    EXPECT_EQ(Xml::AttributeInt(level, "bad", -1), -1);
    EXPECT_EQ(Xml::AttributeInt(level, "missing", -1), -1);
    EXPECT_FLOAT_EQ(Xml::AttributeFloat(level, "f"), -0.5f);
    EXPECT_TRUE(Xml::AttributeBool(level, "yes"));
    EXPECT_EQ(Xml::AttributeText(level, "missing", "d"), "d");
    EXPECT_EQ(Xml::ChildInt(level, "goldTime"), 45);
    EXPECT_EQ(Xml::ChildText(level, "name"), "Tower & Gate");
    EXPECT_EQ(Xml::ChildText(level, "empty", "d"), "");  // present but empty
    EXPECT_EQ(Xml::ChildText(level, "none", "d"), "d");
    EXPECT_FLOAT_EQ(Xml::ChildFloat(level, "ratio"), 25.0f);
    EXPECT_FALSE(Xml::ChildBool(level, "flag", true));
    EXPECT_EQ(Xml::ChildInt(level, "name", 7), 7);

    std::int32_t i = 0;
    float f = 0;
    // One leading plus is accepted, as "+45" shows above, but not a second sign.
    EXPECT_FALSE(Xml::ToInt("+-3", i));
    EXPECT_FALSE(Xml::ToInt("", i));
    EXPECT_FALSE(Xml::ToFloat("nan", f));
    EXPECT_FALSE(Xml::ToFloat("1,5", f));  // never the C locale's neighbour
}

}  // namespace
