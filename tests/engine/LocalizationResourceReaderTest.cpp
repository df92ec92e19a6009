/*
 * Checks how localized texts are read from XML: which entries and texts come out, and which
 * content errors are reported with source and line. Small helpers build resources of a fixed
 * layout, so the expected line numbers can be counted by hand. Bad content does not throw; it
 * fills a list of problems next to whatever entries could be read. Further tests load the resource
 * from the content folder, and one uses the general record mapper with names of its own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/Resources.h"
#include "engine/LocalizationResourceReader.h"
#include "engine/XmlRecordMapper.h"
#include "engine/support/TempDir.h"

namespace {

using engine::LocalizationResourceReader;

// These are the languages each entry must supply. Others, such as sk or chn, are read when present
// but not missed when absent.
const std::vector<std::string> kLoaded{"en", "de", "fr", "es", "pt", "it"};

// The inner text goes in unescaped, so a test can pass child elements, entities or CDATA. Each
// entry ends with a line break, which puts the next one on a line of its own.
std::string Entry(const std::string& id, const std::string& inner) {
    return "<string id=\"" + id + "\">" + inner + "</string>\n";
}
// AllSix("x") yields "<en>x en</en><de>x de</de>" and so on; the code at the end of each text
// shows if two languages were mixed up.
std::string AllSix(const std::string& text) {
    std::string out;
    for (const auto& code : kLoaded)
        out += "<" + code + ">" + text + " " + code + "</" + code + ">";
    return out;
}
std::string Resource(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<stringresources>\n<strings>\n" + entries +
           "</strings>\n</stringresources>\n";
}

TEST(LocalizationResourceReaderTest, EntriesCarryEveryLanguageTextAsWritten) {
    // GOAL gathers the difficult texts: an escaped line break, entities, an umlaut, a blank, an
    // empty element and CDATA.
    const std::string text =
        Resource(Entry("lang_id", AllSix("x") + "<sk>sk</sk><chn>中文</chn><chns>简体</chns>") +
                 Entry("GOAL",
                       "<en>Clear\\nthe board &lt;now&gt;</en><de>Räume</de><fr> </fr>"
                       "<es></es><pt><![CDATA[a & b]]></pt><it>Tempo [xx:xx]</it>"));
    const auto resource = LocalizationResourceReader::Read(text, "LStrings", kLoaded);
    // The blank French and the empty Spanish text are content errors, yet read as written.
    EXPECT_EQ(resource.problems,
              (std::vector<std::string>{"LStrings: line 5: \"GOAL\" has an empty \"fr\" text",
                                        "LStrings: line 5: \"GOAL\" has an empty \"es\" text"}));
    ASSERT_EQ(resource.entries.size(), 2u);
    EXPECT_EQ(resource.entries[0].id, "lang_id");
    // chn is not among the required languages, yet its text is kept.
    EXPECT_EQ(resource.entries[0].texts.at("chn"), "中文");
    EXPECT_EQ(resource.entries[0].texts.at("de"), "x de");
    const auto& goal = resource.entries[1];
    EXPECT_EQ(goal.id, "GOAL");
    EXPECT_EQ(goal.line, 5);
    EXPECT_EQ(goal.texts.at("en"), "Clear\\nthe board <now>");  // the line break stays escaped
    EXPECT_EQ(goal.texts.at("de"), "Räume");
    EXPECT_EQ(goal.texts.at("fr"), " ");
    EXPECT_EQ(goal.texts.at("es"), "");
    EXPECT_EQ(goal.texts.at("pt"), "a & b");
    EXPECT_EQ(goal.texts.at("it"), "Tempo [xx:xx]");
    // A language the entry did not give is absent from the map instead of being there as an empty
    // text.
    EXPECT_FALSE(goal.texts.contains("sk"));
}

TEST(LocalizationResourceReaderTest, ContentErrorsAreReportedWithSourceAndLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // Each expected problem is a piece of the message, not the whole. Three cases give an empty
    // text in different forms: an open and close tag, a self-closing tag, and nothing but white
    // space.
    const Case cases[] = {
        {"broken XML", "<stringresources><strings>", "LStrings: line 1, column"},
        {"wrong root", "<resources><strings/></resources>", "no element \"stringresources\""},
        {"no strings", "<stringresources/>", "no element \"strings\" in \"stringresources\""},
        {"duplicate key", Resource(Entry("A", AllSix("a")) + Entry("A", AllSix("b"))),
         "LStrings: line 5: key \"A\" given twice"},
        {"missing language", Resource(Entry("B", "<en>b</en>")),
         "LStrings: line 4: \"B\" has no \"de\" text"},
        {"no id", Resource("<string><en>x</en></string>\n"), "\"string\" without attribute \"id\""},
        {"language twice", Resource(Entry("C", AllSix("c") + "<en>again</en>")),
         "\"en\" given twice in \"C\""},
        {"empty language",
         Resource(Entry("D",
                        "<en>d</en><de></de><fr>d</fr><es>d</es>"
                        "<pt>d</pt><it>d</it>")),
         "LStrings: line 4: \"D\" has an empty \"de\" text"},
        {"empty element",
         Resource(Entry("E",
                        "<en>e</en><de>e</de><fr/><es>e</es>"
                        "<pt>e</pt><it>e</it>")),
         "LStrings: line 4: \"E\" has an empty \"fr\" text"},
        {"blank language",
         Resource(Entry("F",
                        "<en>f</en><de>f</de><fr>f</fr><es>f</es>"
                        "<pt>\n   \t</pt><it>f</it>")),
         "LStrings: line 4: \"F\" has an empty \"pt\" text"},
    };
    for (const Case& c : cases) {
        const auto resource = LocalizationResourceReader::Read(c.text, "LStrings", kLoaded);
        // This must stop the test when no problem was found, because front() on an empty list
        // below would be undefined.
        ASSERT_FALSE(resource.ok()) << c.name;
        bool found = false;
        // One fault may be reported along with others: entry B lacks five of the six languages. So
        // the whole list is searched.
        for (const auto& p : resource.problems)
            found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << resource.problems.front();
    }
    // The first of two equal keys is kept; the second is dropped.
    const auto twice = LocalizationResourceReader::Read(
        Resource(Entry("A", AllSix("first")) + Entry("A", AllSix("second"))), "LStrings", kLoaded);
    ASSERT_EQ(twice.entries.size(), 1u);
    EXPECT_EQ(twice.entries[0].texts.at("en"), "first en");
}

TEST(LocalizationResourceReaderTest, PackagedResourceIsFoundByPathOrReportedMissing) {
    enginetest::TempDir root;
    engine::Resources::SetRoot(root.path());
    // The new root is still empty, so this load has to fail, and the problem must name the path
    // that was looked for.
    auto resource = LocalizationResourceReader::Load(kLoaded);
    ASSERT_FALSE(resource.ok());
    EXPECT_NE(resource.problems[0].find("localized_texts/LStrings"), std::string::npos);

    std::filesystem::create_directories(root / "localized_texts");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(root / "localized_texts/LStrings.xml") << Resource(Entry("A", AllSix("a")));
    resource = LocalizationResourceReader::Load(kLoaded);
    EXPECT_TRUE(resource.ok());
    EXPECT_EQ(resource.entries.size(), 1u);
    // The root is shared by the whole program and must not go on pointing into the temporary
    // folder, so it returns to the content folder.
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
}

TEST(LocalizationResourceReaderTest, ShippedResourceReadsCleanly) {
    // Sets the root itself, so the test does not depend on which tests ran before it.
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
    const auto resource = LocalizationResourceReader::Load(kLoaded);
    // gtest evaluates the streamed part just when the check fails, and then there is at least one
    // problem for front() to return.
    EXPECT_TRUE(resource.ok()) << resource.problems.front();
    // The exact count must be changed together with the shipped file whenever an entry is added or
    // removed.
    EXPECT_EQ(resource.entries.size(), 89u);
    for (const auto& entry : resource.entries)
        EXPECT_FALSE(entry.texts.at("en").empty()) << entry.id;
}

TEST(XmlRecordMapperTest, MapsAnyRecordShapeByNames) {
    // The mapping gives the path of containers, the record element, the attribute holding the key,
    // and the field names. So "other" is no record, and "c" is left out because it is not a listed
    // field.
    const engine::XmlRecordMapping mapping{{"root", "items"}, "item", "name", {"a", "b"}};
    const auto set = engine::XmlRecordMapper::Read(
        "<root><items><item name='one'><a>1</a><c>x</c></item><other name='no'/>"
        "<item name='two'><b>2</b></item></items></root>",
        "items.xml", mapping);
    EXPECT_TRUE(set.problems.empty());
    ASSERT_EQ(set.records.size(), 2u);
    EXPECT_EQ(set.records[0].key, "one");
    // Record "one" keeps a and lacks b, and record "two" the reverse; neither is a problem at this
    // level.
    EXPECT_EQ(set.records[0].fields.size(), 1u);
    EXPECT_EQ(set.records[1].fields.at("b"), "2");
}

}  // namespace
