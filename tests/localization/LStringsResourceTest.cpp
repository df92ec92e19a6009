// Checks the shipped text resource: structure, key coverage, placeholders, typography, terms,
// and how the sentences read once the screens have put times, numbers and medal names in.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The path is joined from two adjacent string literals by the compiler, so MAHJONG_CONTENT_DIR has
// to be defined as a quoted string.
constexpr const char* kResourcePath = MAHJONG_CONTENT_DIR "/localized_texts/LStrings.xml";
constexpr const char* kPlaceholder = "[xx:xx]";
// The colon in this sample is part of the time, not punctuation. The French checks on assembled
// sentences therefore cut the sample out before they look at the spacing of colons.
constexpr const char* kSampleTime = "01:30";
// In UTF-8 this is two bytes, so it is a string here rather than a char. After decoding it is the
// single code point 0xA0, which is what the spacing checks compare with.
constexpr const char* kNbsp = "\u00a0";

// Every key the game looks up (or reserves), in the order of the key table, written exactly as
// the game passes it: the lookup matches keys exactly.
// clang-format off
const std::vector<std::string> kKeys = {
    "lang_id", "GOAL", "INSTRUCTIONS_TITLE", "INSTRUCTIONS", "INSTR_TOOLS", "INSTR_UNDO",
    "INSTR_SHUFFLE", "INSTR_HINT", "INSTR_DRAGON", "INSTR_SMOKE", "INSTR_LUCK", "KEYS_UNDO",
    "KEYS_SHUFFLE", "KEYS_HINT", "TOOL_UNDO",
    "TOOL_SHUFFLE_1", "TOOL_SHUFFLE_2", "TOOL_HINT", "TOOL_DRAGON", "TOOL_SMOKE", "TOOL_CHARM",
    "RESTART", "SURE", "RESUME_LEVEL", "RESUME_YES", "RESUME_NO", "LEVEL_SET", "LEVEL", "GET_MEDALS_1", "GET_MEDALS_2", "GOAL_CLASSIC",
    "GOAL_FIND", "GOAL_BRONZE", "GOAL_SILVER", "GOAL_GOLD", "GOAL_ALL", "PLAY", "SHOP",
    "LEVEL_COMPLETE_1", "LEVEL_COMPLETE_2", "COMPLETE_GOLD", "COMPLETE_SILVER", "COMPLETE_BRONZE",
    "COMPLETE_NOMEDAL", "RES_TIME", "RES_SCORE", "NEXT", "AWARDS", "NO_AWARDS", "MORE_AWARDS_1",
    "MORE_AWARDS_2", "ALL_AWARDS", "NO_MOVES_1", "NO_MOVES_2", "TUTORIAL_1", "TUTORIAL_7",
    "TUTORIAL_12", "TUTORIAL_2", "TUTORIAL_3", "TUTORIAL_4", "TUTORIAL_5", "TUTORIAL_6",
    "TUTORIAL_8", "TUTORIAL_9", "TUTORIAL_10", "TUTORIAL_11", "TUTORIAL_13", "TUTORIAL_14",
    "TUTORIAL_15", "TUTORIAL_16", "TUTORIAL_17", "TUTORIAL_18", "TUTORIAL_19", "ENDGAME_1",
    "ENDGAME_2", "GOAL_BEST", "GAME_PAUSED", "DEAD_END", "DEAD_END_SWITCH", "SWITCH_ON",
    "SWITCH_OFF", "DEAL", "SCORE", "CANCEL", "YES", "NO", "RATE_US",
    "GIVE_US_STARS", "THANK_YOU",
};
// clang-format on

const std::vector<std::string> kLanguages = {"en", "de", "fr", "es", "pt", "it"};
// Children the format knows but the game does not load.
const std::set<std::string> kIgnoredLanguages = {"sk", "chn", "chns"};

// Texts whose time is put in by replacing the placeholder.
const std::set<std::string> kTimeKeys = {"GOAL_CLASSIC", "GOAL_FIND", "MORE_AWARDS_1"};
// Texts whose level number is put in by replacing "[n]".
const std::set<std::string> kLevelNumberKeys = {"RESUME_LEVEL"};
const std::string kLevelNumber = "[n]";
// Second halves of assembled sentences: they continue a sentence, so they start in lower case.
const std::set<std::string> kContinuationKeys = {"GOAL_BRONZE", "GOAL_SILVER",   "GOAL_GOLD",
                                                 "GOAL_BEST",   "MORE_AWARDS_2", "GET_MEDALS_2"};
// Halves of one sentence: Spanish opening marks may sit in one half and the closing mark in the
// other, so the balance is checked on the assembled sentence instead.
const std::set<std::string> kSplitSentenceKeys = {"MORE_AWARDS_1", "MORE_AWARDS_2"};
// The code appends ":" to these, so they carry no colon or space at their end.
const std::set<std::string> kColonAppendedKeys = {"GOAL", "INSTR_TOOLS", "SCORE"};

// ---- UTF-8 helpers ----------------------------------------------------------------------------

std::optional<std::u32string> DecodeUtf8(const std::string& s) {
    // The lead byte tells how many continuation bytes follow and gives the top bits; each
    // continuation byte then adds six more. For "é", bytes C3 A9, the lead leaves 3 and the result
    // is (3 << 6) | 0x29 = 0xE9. A malformed sequence rejects the whole string, not just the one
    // character.
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the string must be refused before its continuation
        // bytes are read. With no extra bytes the loop condition has already checked the index.
        if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of extra bytes. It
        // refuses overlong forms: C0 80 decodes to 0, below the 0x80 required of two bytes.
        // Surrogates and values beyond 0x10FFFF are not characters either.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Invalid input turns into an empty string, so callers cannot tell it from an empty text. The
// validity of the whole file is checked on its own, from the raw bytes.
std::u32string Decode(const std::string& s) {
    return DecodeUtf8(s).value_or(U"");
}

// The reverse of DecodeUtf8: the size of the code point picks one to four bytes, and six bits go
// into each continuation byte. 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9. The input is taken
// to be valid code points, as DecodeUtf8 produces them; nothing is checked here.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Latin letters are all these six languages use.
bool IsUpper(char32_t c) {
    // The second range is the accented capitals from À to Þ. 0xD7 lies among them but is the
    // multiplication sign.
    return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool IsLower(char32_t c) {
    // Runs from ß to ÿ, leaving out the division sign at 0xF7. A code point above 0xFF counts as
    // neither upper nor lower case, and so not as a letter.
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}
bool IsLetter(char32_t c) {
    return IsUpper(c) || IsLower(c);
}
bool IsSpace(char32_t c) {
    // The no-break space counts as a space, so an ordinary space next to a no-break one is found
    // as a double space, and a text made only of no-break spaces is blank.
    return c == U' ' || c == 0xA0 || c == U'\t' || c == U'\n' || c == U'\r';
}

// Works on code points, since a byte-wise conversion would miss accented letters. In both ranges
// of IsUpper the small letter lies 0x20 higher: A is 0x41 and a is 0x61, É is 0xC9 and é is 0xE9.
// Text that is not valid UTF-8 comes back empty.
std::string Lower(const std::string& s) {
    std::u32string u = Decode(s);
    for (char32_t& c : u) {
        if (IsUpper(c)) c += 0x20;
    }
    return Encode(u);
}

// Counts matches that do not overlap, because the search goes on behind the match just found. The
// part must not be empty, or the position would stop advancing and the loop would not end.
std::size_t Count(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size()))
        ++n;
    return n;
}

// The search goes on behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty. The text is taken by value and
// changed in place.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

std::size_t Words(const std::string& s) {
    // Stream extraction splits at ordinary white space and would keep the two bytes of a no-break
    // space inside a word. Turning them into plain spaces first makes the words on both sides
    // count separately.
    std::istringstream in(ReplaceAll(s, kNbsp, " "));
    std::size_t n = 0;
    for (std::string w; in >> w;)
        ++n;
    return n;
}

// First letter after opening marks such as "¡", "¿" or "«".
std::optional<char32_t> FirstLetter(const std::u32string& u) {
    // "¡Bien!" gives B. A text that starts with a digit or another symbol gives nothing, as does
    // one without letters, and callers have to handle that case.
    for (char32_t c : u) {
        if (IsLetter(c)) return c;
        if (c != U'¡' && c != U'¿' && c != U'«' && !IsSpace(c)) return std::nullopt;
    }
    return std::nullopt;
}

// ---- the resource ----------------------------------------------------------------------------

struct Resource {
    // The fields are filled from top to bottom, and loading stops at the first step that fails.
    // The defaults then stand for what was not reached, so tests must check fileRead and parse
    // before they trust the rest.
    bool fileRead = false;
    bool validUtf8 = false;
    pugi::xml_parse_result parse;
    std::string rootName;
    // Only the first such element is read for texts. The count lets a test notice a second one,
    // whose keys would otherwise go unseen.
    std::size_t stringsElements = 0;
    // Counts each occurrence of a key, so a value of 2 reveals a key given twice.
    std::map<std::string, int> keyCount;
    // key -> language -> every text given for it (more than one is a fault)
    std::map<std::string, std::map<std::string, std::vector<std::string>>> texts;
    // Problems are collected instead of ending the load, so that one test run can list them
    // together.
    std::vector<std::string> structureProblems;
};

// Reads the bytes, checks them as UTF-8, parses them and files the texts by key and language.
// Faults are recorded in the result and nothing is asserted here, because the outcome is shared by
// the tests of the fixture. The strings are copied out, since the XML document ends with this
// function.
Resource LoadResource() {
    Resource r;
    std::ifstream in(kResourcePath, std::ios::binary);
    if (!in) return r;
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.fileRead = true;
    r.validUtf8 = DecodeUtf8(bytes).has_value();

    pugi::xml_document doc;
    // The encoding is fixed to UTF-8 rather than detected. With the default options a text of
    // nothing but white space produces no text node, so it arrives as an empty string and is
    // reported as blank later.
    r.parse = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r.parse) return r;
    const pugi::xml_node root = doc.document_element();
    r.rootName = root.name();
    const auto stringsNodes = root.children("strings");
    r.stringsElements =
        static_cast<std::size_t>(std::distance(stringsNodes.begin(), stringsNodes.end()));

    // If the element is missing, pugixml hands back an empty node whose child list is empty, so
    // the loop simply does not run.
    for (pugi::xml_node node : root.child("strings").children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::string(node.name()) != "string") {
            r.structureProblems.push_back("unexpected element <" + std::string(node.name()) + ">");
            continue;
        }
        const pugi::xml_attribute id = node.attribute("id");
        // Without an id there is no key to file the texts under, so the entry is reported and
        // skipped.
        if (!id || std::string(id.value()).empty()) {
            r.structureProblems.push_back("a <string> without id");
            continue;
        }
        const std::string key = id.value();
        // Counted before the languages are read, so a key without a single text still shows up as
        // present.
        ++r.keyCount[key];
        for (pugi::xml_node lang : node.children()) {
            if (lang.type() != pugi::node_element) continue;
            const std::string name = lang.name();
            const bool loaded =
                std::find(kLanguages.begin(), kLanguages.end(), name) != kLanguages.end();
            // Three cases are told apart: a loaded language is stored, an ignored one passes
            // without being stored, and any other name is reported and skipped.
            if (!loaded && !kIgnoredLanguages.count(name)) {
                r.structureProblems.push_back(key + ": unknown language <" + name + ">");
                continue;
            }
            // child_value() returns only the first piece of text in an element. Markup inside
            // would cut off what follows it, so it is reported while the first piece is still
            // stored.
            if (lang.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
                r.structureProblems.push_back(key + "/" + name + ": markup inside a text");
            }
            if (loaded) r.texts[key][name].push_back(lang.child_value());
        }
    }
    return r;
}

// Gives the tests two ways in: R() for questions about the file itself, such as counts and
// duplicates, and T() for the wording of one text. Both are static because they share one loaded
// resource and keep no state per test.
class LStringsResourceTest : public ::testing::Test {
  protected:
    // Parsed once for the whole suite; every test only reads it.
    static const Resource& R() {
        // The static local is loaded on the first call and lives until the program ends, so the
        // returned reference stays valid.
        static const Resource resource = LoadResource();
        return resource;
    }

    // The one text of a key in a language, or "" when it is missing or ambiguous (other tests
    // report those).
    static std::string T(const std::string& key, const std::string& lang) {
        const auto k = R().texts.find(key);
        if (k == R().texts.end()) return "";
        const auto l = k->second.find(lang);
        // With two texts for the same language it would be unclear which one to judge, so neither
        // is returned. Callers see the empty string and must allow for it, for instance before
        // they take its last character.
        if (l == k->second.end() || l->second.size() != 1) return "";
        return l->second.front();
    }
};

// ---- reading checks shared by single texts and assembled sentences ----------------------------

// Faults any text the player reads must be free of, whatever its language.
std::vector<std::string> ReadingFaults(const std::string& text, const std::string& lang) {
    // Walks over neighbouring pairs of code points and adds a fault for each rule a pair breaks,
    // so the same fault can be listed more than once. The language decides which rules on spaces
    // and on paired marks apply.
    std::vector<std::string> faults;
    const std::u32string u = Decode(text);
    // Must come first: front() and back() may not be called on an empty string.
    if (u.empty()) return {"empty"};
    if (IsSpace(u.front()) || IsSpace(u.back())) faults.push_back("leading or trailing space");
    static const std::u32string kPunct = U".,;:!?";
    for (std::size_t i = 0; i + 1 < u.size(); ++i) {
        const char32_t a = u[i], b = u[i + 1];
        if (IsSpace(a) && IsSpace(b)) faults.push_back("double space");
        // Two marks in a row are a fault in any mix, so "?!" and three separate dots are both
        // reported.
        if (kPunct.find(a) != std::u32string::npos && kPunct.find(b) != std::u32string::npos) {
            faults.push_back("doubled punctuation");
        }
        if (IsSpace(a) && (b == U',' || b == U'.')) faults.push_back("space before , or .");
        // French is left out because it does put a space before these marks. A test of its own
        // checks that this is the no-break one.
        if (lang != "fr" && IsSpace(a) && (b == U'!' || b == U'?' || b == U':' || b == U';')) {
            faults.push_back("space before ! ? : ;");
        }
        // A new sentence starts with a capital.
        if ((a == U'.' || a == U'!' || a == U'?') && IsSpace(b)) {
            // The rest begins at the space itself, which FirstLetter skips along with opening
            // marks. If a digit or symbol follows, there is no letter to judge and no fault is
            // added.
            const auto next = FirstLetter(u.substr(i + 1));
            if (next && !IsUpper(*next)) faults.push_back("sentence starts in lower case");
        }
    }
    // Searching the undecoded bytes is enough here, as an ASCII character cannot occur inside a
    // multi-byte UTF-8 sequence.
    if (text.find('\'') != std::string::npos || text.find('"') != std::string::npos) {
        faults.push_back("straight quote");
    }
    // Only the numbers of opening and closing marks are compared, not their order. Half a sentence
    // can therefore fail although the whole one is correct, which is why split sentences are
    // judged once they are assembled.
    if (lang == "es") {
        if (std::count(u.begin(), u.end(), U'¡') != std::count(u.begin(), u.end(), U'!')) {
            faults.push_back("unbalanced ¡ !");
        }
        if (std::count(u.begin(), u.end(), U'¿') != std::count(u.begin(), u.end(), U'?')) {
            faults.push_back("unbalanced ¿ ?");
        }
    }
    if (lang == "fr" &&
        std::count(u.begin(), u.end(), U'«') != std::count(u.begin(), u.end(), U'»')) {
        faults.push_back("unbalanced « »");
    }
    return faults;
}

std::string Describe(const std::vector<std::string>& faults) {
    std::string s;
    for (const auto& f : faults)
        s += (s.empty() ? "" : ", ") + f;
    return s;
}

// ---- structure --------------------------------------------------------------------------------

TEST_F(LStringsResourceTest, FileIsUtf8AndParsesWithTheExpectedRoot) {
    // Reading and parsing are asserted, as the later fields are not filled without them. Bad UTF-8
    // only adds a failure, because parsing was tried regardless.
    ASSERT_TRUE(R().fileRead) << "cannot read " << kResourcePath;
    EXPECT_TRUE(R().validUtf8) << kResourcePath << " is not valid UTF-8";
    ASSERT_TRUE(R().parse) << kResourcePath << ": " << R().parse.description() << " at offset "
                           << R().parse.offset;
    EXPECT_EQ(R().rootName, "stringresources");
    EXPECT_EQ(R().stringsElements, 1u);
    EXPECT_TRUE(R().structureProblems.empty()) << Describe(R().structureProblems);
}

TEST_F(LStringsResourceTest, EveryKeyOnceAndNoUnknownKeys) {
    // Guards the table in this test: a key listed twice makes the set smaller than the list. Then
    // the comparison runs both ways, from table to file for missing or repeated keys and from file
    // to table for unknown ones.
    ASSERT_EQ(kKeys.size(), std::set<std::string>(kKeys.begin(), kKeys.end()).size());
    for (const auto& key : kKeys) {
        const auto it = R().keyCount.find(key);
        EXPECT_EQ(it == R().keyCount.end() ? 0 : it->second, 1) << "key " << key;
    }
    for (const auto& [key, count] : R().keyCount) {
        EXPECT_NE(std::find(kKeys.begin(), kKeys.end(), key), kKeys.end()) << "unknown key " << key;
    }
}

TEST_F(LStringsResourceTest, EveryKeyHasEachLanguageOnceAndNotBlank) {
    for (const auto& key : kKeys) {
        for (const auto& lang : kLanguages) {
            const auto k = R().texts.find(key);
            // The key and the language are looked up before at() is used, since at() throws for a
            // missing entry. A missing text thus counts as 0 and is reported with its key and
            // language.
            const std::size_t given =
                k == R().texts.end() || !k->second.count(lang) ? 0 : k->second.at(lang).size();
            EXPECT_EQ(given, 1u) << key << "/" << lang;
            // T() returns an empty string in this case, so going on would report the same gap a
            // second time as a blank text.
            if (given != 1) continue;
            const std::u32string u = Decode(T(key, lang));
            EXPECT_TRUE(std::any_of(u.begin(), u.end(), [](char32_t c) { return !IsSpace(c); }))
                << key << "/" << lang << " is blank";
        }
    }
}

TEST_F(LStringsResourceTest, LanguageIdIsTheLanguageCode) {
    for (const auto& lang : kLanguages)
        EXPECT_EQ(T("lang_id", lang), lang);
}

// ---- placeholders and escapes -----------------------------------------------------------------

TEST_F(LStringsResourceTest, TimePlaceholderExactlyWhereTheCodeReplacesIt) {
    for (const auto& key : kKeys) {
        for (const auto& lang : kLanguages) {
            const std::string text = T(key, lang);
            // A key outside the set must not contain the placeholder at all, and one inside must
            // contain it exactly once.
            EXPECT_EQ(Count(text, kPlaceholder), kTimeKeys.count(key) ? 1u : 0u)
                << key << "/" << lang << ": " << text;
            EXPECT_EQ(Count(text, kLevelNumber), kLevelNumberKeys.count(key) ? 1u : 0u)
                << key << "/" << lang << ": " << text;
            // A mistyped placeholder would be shown to the player as it is.
            const std::string rest =
                ReplaceAll(ReplaceAll(text, kPlaceholder, ""), kLevelNumber, "");
            // With the correct placeholders taken out, a leftover bracket or percent sign points
            // to a misspelt one: "[xx:x]" is not removed and its "[" is found.
            EXPECT_EQ(rest.find_first_of("[]{}%"), std::string::npos) << key << "/" << lang;
        }
    }
}

TEST_F(LStringsResourceTest, LineBreaksAreWrittenAsBackslashNBetweenSentences) {
    for (const auto& key : kKeys) {
        for (const auto& lang : kLanguages) {
            const std::string text = T(key, lang);
            SCOPED_TRACE(key + "/" + lang);
            // A real line break in the XML would be such a character; the texts must use the two
            // characters backslash and n instead. The cast matters because bytes of accented
            // letters can be negative as plain char and would then count as below 0x20.
            EXPECT_EQ(std::count_if(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                      0)
                << "raw control character";
            for (std::size_t at = text.find('\\'); at != std::string::npos;
                 at = text.find('\\', at + 1)) {
                // Asserted because the lines below rely on two characters being there to skip. A
                // failed assertion ends the whole test, so later keys are not looked at in that
                // run.
                ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == 'n') << "stray backslash";
                const std::u32string before = Decode(text.substr(0, at));
                const std::u32string after = Decode(text.substr(at + 2));
                // Ensures that before.back() has a character to return, and refuses a text that
                // begins or ends with a line break.
                ASSERT_FALSE(before.empty() || after.empty()) << "line break at an end";
                EXPECT_NE(std::u32string(U".!?").find(before.back()), std::u32string::npos)
                    << "line break inside a sentence";
                const auto next = FirstLetter(after);
                EXPECT_TRUE(next && IsUpper(*next)) << "line break before a lower-case word";
            }
        }
    }
}

// ---- typography -------------------------------------------------------------------------------

TEST_F(LStringsResourceTest, EveryTextReadsCleanly) {
    for (const auto& key : kKeys) {
        for (const auto& lang : kLanguages) {
            // The written escape becomes a real line break, which counts as white space. Otherwise
            // a backslash would follow the full stop, and the check for a capital at the start of
            // the next sentence would be skipped.
            const std::string text = ReplaceAll(T(key, lang), "\\n", "\n");
            std::vector<std::string> faults = ReadingFaults(text, lang);
            if (kSplitSentenceKeys.count(key)) {
                // Selects the faults by the start of their wording, so the messages in
                // ReadingFaults about paired marks must keep beginning with "unbalanced".
                std::erase_if(faults,
                              [](const std::string& f) { return f.rfind("unbalanced", 0) == 0; });
            }
            EXPECT_TRUE(faults.empty())
                << key << "/" << lang << " \"" << text << "\": " << Describe(faults);
        }
    }
}

TEST_F(LStringsResourceTest, FrenchPutsANoBreakSpaceBeforeHighPunctuation) {
    for (const auto& key : kKeys) {
        // The placeholder has a colon of its own with no space before it, so it is removed first.
        const std::u32string u = Decode(ReplaceAll(T(key, "fr"), kPlaceholder, ""));
        for (std::size_t i = 0; i < u.size(); ++i) {
            const char32_t c = u[i];
            if (c == U'!' || c == U'?' || c == U':' || c == U';' || c == U'»') {
                // A mark at the very start fails as well, since nothing stands before it. The
                // index is tested first so that u[i - 1] is not read at 0.
                EXPECT_TRUE(i > 0 && u[i - 1] == 0xA0) << key << ": " << Encode(u);
            }
            if (c == U'«') {
                EXPECT_TRUE(i + 1 < u.size() && u[i + 1] == 0xA0) << key;
            }
        }
    }
}

TEST_F(LStringsResourceTest, CapitalisationFitsHowTheTextIsUsed) {
    for (const auto& key : kKeys) {
        // This entry holds a lower-case language code and not a text, so the rule on capitals does
        // not fit it.
        if (key == "lang_id") continue;
        for (const auto& lang : kLanguages) {
            const auto first = FirstLetter(Decode(T(key, lang)));
            // Asserted because the optional is read right below. A text that starts with a digit
            // or symbol fails here.
            ASSERT_TRUE(first.has_value()) << key << "/" << lang << " does not start with a word";
            if (kContinuationKeys.count(key)) {
                EXPECT_TRUE(IsLower(*first)) << key << "/" << lang << " continues a sentence";
            } else {
                EXPECT_TRUE(IsUpper(*first)) << key << "/" << lang << " starts a sentence or label";
            }
        }
    }
}

// ---- lengths ----------------------------------------------------------------------------------

struct LabelLimit {
    // Lengths are counted in code points and not in bytes, so "Zurück" counts as 6 although it
    // takes 7 bytes.
    const char* key;
    std::size_t maxWords;
    std::size_t maxChars;
};

// Buttons hold a word or two; titles and captions a few words.
const LabelLimit kLabelLimits[] = {
    {"YES", 1, 8},         {"NO", 1, 8},           {"CANCEL", 2, 12},
    {"PLAY", 2, 12},       {"SHOP", 2, 12},        {"NEXT", 2, 12},
    {"LEVEL", 1, 10},      {"LEVEL_SET", 1, 12},   {"GOAL", 1, 12},
    {"SCORE", 1, 12},      {"INSTR_TOOLS", 1, 14}, {"RES_TIME", 2, 12},
    {"RES_SCORE", 2, 12},  {"GAME_PAUSED", 3, 20}, {"RATE_US", 3, 16},
    {"AWARDS", 2, 16},     {"NO_AWARDS", 3, 20},   {"INSTRUCTIONS_TITLE", 3, 20},
    {"NO_MOVES_1", 4, 20}, {"THANK_YOU", 2, 12},   {"LEVEL_COMPLETE_1", 3, 22},
};

TEST_F(LStringsResourceTest, ButtonsAndTitlesStayShort) {
    for (const auto& limit : kLabelLimits) {
        for (const auto& lang : kLanguages) {
            const std::string text = T(limit.key, lang);
            EXPECT_LE(Words(text), limit.maxWords) << limit.key << "/" << lang << ": " << text;
            EXPECT_LE(Decode(text).size(), limit.maxChars)
                << limit.key << "/" << lang << ": " << text;
        }
    }
}

TEST_F(LStringsResourceTest, NoTranslationIsFarLongerThanTheEnglishText) {
    for (const auto& key : kKeys) {
        const std::size_t en = Decode(T(key, "en")).size();
        for (const auto& lang : kLanguages) {
            const std::size_t n = Decode(T(key, lang)).size();
            // Allows 1.6 times the English length plus 8 characters, in whole numbers: 10
            // characters allow 24, and 3 allow 4 + 8 = 12. The fixed part gives short labels room
            // that the factor alone would not.
            EXPECT_LE(n, en * 8 / 5 + 8) << key << "/" << lang << ": " << T(key, lang);
        }
    }
}

TEST_F(LStringsResourceTest, LongerTextsAreTranslated) {
    for (const auto& key : kKeys) {
        const std::string en = T(key, "en");
        // Short labels can be the same word in two languages, so only texts of 15 characters or
        // more must differ from the English one.
        if (Decode(en).size() < 15) continue;
        for (const auto& lang : kLanguages) {
            if (lang != "en") {
                EXPECT_NE(T(key, lang), en) << key << "/" << lang << " is English";
            }
        }
    }
}

// ---- terms ------------------------------------------------------------------------------------

// One term per concept and language, as the texts use it (compared without case).
using Term = std::map<std::string, std::string>;
// The tests read a term with at(), which throws for a missing language, so a new term needs an
// entry for each language in kLanguages.
const Term kUndo = {{"en", "Undo"},     {"de", "Zurück"},   {"fr", "Retour"},
                    {"es", "Deshacer"}, {"pt", "Desfazer"}, {"it", "Indietro"}};
const Term kShuffle = {{"en", "Shuffle"}, {"de", "Mischen"},    {"fr", "Mélange"},
                       {"es", "Barajar"}, {"pt", "Embaralhar"}, {"it", "Mescola"}};
const Term kHint = {{"en", "Hint"},  {"de", "Hinweis"}, {"fr", "Indice"},
                    {"es", "Pista"}, {"pt", "Dica"},    {"it", "Suggerimento"}};
const Term kDragon = {{"en", "Dragon Breath"},     {"de", "Drachenatem"},
                      {"fr", "Souffle du dragon"}, {"es", "Aliento de dragón"},
                      {"pt", "Sopro do dragão"},   {"it", "Soffio del drago"}};
const Term kSmoke = {{"en", "Smoke Bomb"},    {"de", "Rauchbombe"},      {"fr", "Bombe fumigène"},
                     {"es", "Bomba de humo"}, {"pt", "Bomba de fumaça"}, {"it", "Fumogeno"}};
const Term kLuck = {{"en", "Lucky Charm"}, {"de", "Glücksbringer"}, {"fr", "Porte-bonheur"},
                    {"es", "Amuleto"},     {"pt", "Amuleto"},       {"it", "Portafortuna"}};
// Terms are searched for as parts of words and without regard to case, so "gold" is also found in
// a compound such as "Goldmedaille".
const Term kGold = {{"en", "gold"}, {"de", "gold"}, {"fr", "or"},
                    {"es", "oro"},  {"pt", "ouro"}, {"it", "oro"}};
const Term kSilver = {{"en", "silver"}, {"de", "silber"}, {"fr", "argent"},
                      {"es", "plata"},  {"pt", "prata"},  {"it", "argento"}};
const Term kBronze = {{"en", "bronze"}, {"de", "bronze"}, {"fr", "bronze"},
                      {"es", "bronce"}, {"pt", "bronze"}, {"it", "bronzo"}};
const Term kBestTime = {{"en", "best time"}, {"de", "Bestzeit"}, {"fr", "record"},
                        {"es", "récord"},    {"pt", "recorde"},  {"it", "record"}};
const Term kLevel = {{"en", "level"}, {"de", "Level"}, {"fr", "niveau"},
                     {"es", "nivel"}, {"pt", "nível"}, {"it", "livello"}};
const Term kChapter = {{"en", "chapter"},  {"de", "Kapitel"},  {"fr", "chapitre"},
                       {"es", "capítulo"}, {"pt", "capítulo"}, {"it", "capitolo"}};
const Term kCoins = {{"en", "coins"},   {"de", "Münzen"}, {"fr", "pièces"},
                     {"es", "monedas"}, {"pt", "moedas"}, {"it", "monete"}};
const Term kTools = {{"en", "tools"},        {"de", "Hilfsmittel"}, {"fr", "outils"},
                     {"es", "herramientas"}, {"pt", "ferramentas"}, {"it", "strumenti"}};
// The Italian entry is cut so that it matches both "premio" and "premi". The other entries are
// singular forms that are also found inside their plurals.
const Term kRewards = {{"en", "reward"},     {"de", "Belohnung"},  {"fr", "récompense"},
                       {"es", "recompensa"}, {"pt", "recompensa"}, {"it", "premi"}};
const Term kPair = {{"en", "pair"},   {"de", "Paar"}, {"fr", "paire"},
                    {"es", "pareja"}, {"pt", "par"},  {"it", "coppia"}};
const Term kClock = {{"en", "clock"}, {"de", "Uhr"},     {"fr", "chrono"},
                     {"es", "reloj"}, {"pt", "relógio"}, {"it", "cronometro"}};
const Term kTargetTiles = {{"en", "target tiles"},  {"de", "Zielsteine"},
                           {"fr", "tuiles cibles"}, {"es", "fichas objetivo"},
                           {"pt", "peças-alvo"},    {"it", "tessere bersaglio"}};
const Term kObstacles = {{"en", "obstacles"},  {"de", "Hindernisse"}, {"fr", "obstacles"},
                         {"es", "obstáculos"}, {"pt", "obstáculos"},  {"it", "ostacoli"}};
const Term kFaceDown = {{"en", "face-down tiles"},          {"de", "verdeckte Steine"},
                        {"fr", "tuiles face cachée"},       {"es", "fichas boca abajo"},
                        {"pt", "peças viradas para baixo"}, {"it", "tessere coperte"}};
const Term kLocked = {{"en", "locked tiles"},        {"de", "gesperrte Steine"},
                      {"fr", "tuiles verrouillées"}, {"es", "fichas bloqueadas"},
                      {"pt", "peças trancadas"},     {"it", "tessere bloccate"}};
const Term kKeyTiles = {{"en", "key tiles"},   {"de", "Schlüsselsteine"},
                        {"fr", "tuiles clés"}, {"es", "fichas llave"},
                        {"pt", "peças-chave"}, {"it", "tessere chiave"}};

// Ties one key to the terms its text must contain. The terms are held as pointers to the constants
// above, so a change to a term reaches each text that uses it.
struct TermUse {
    const char* key;
    std::vector<const Term*> terms;
    const char* number;  // a level number the text must name, or nullptr
};

// What each text must talk about: a lesson names the tool it grants or the tiles it introduces,
// a menu lesson names the level it points at.
const TermUse kTermUses[] = {
    {"TUTORIAL_1", {&kLevel}, "1"},
    {"TUTORIAL_2", {&kLuck}, nullptr},
    {"TUTORIAL_3", {&kPair}, nullptr},
    {"TUTORIAL_5", {&kHint}, nullptr},
    {"TUTORIAL_6", {&kUndo}, nullptr},
    {"TUTORIAL_7", {&kLevel, &kTools, &kCoins}, "2"},
    {"TUTORIAL_8", {&kPair}, nullptr},
    {"TUTORIAL_9", {&kPair}, nullptr},
    {"TUTORIAL_11", {&kShuffle}, nullptr},
    {"TUTORIAL_12", {&kLevel, &kTools}, "3"},
    {"TUTORIAL_13", {&kDragon}, nullptr},
    {"TUTORIAL_14", {&kClock}, nullptr},
    {"TUTORIAL_15", {&kSmoke, &kClock}, nullptr},
    {"TUTORIAL_16", {&kTargetTiles}, nullptr},
    {"TUTORIAL_17", {&kObstacles}, nullptr},
    {"TUTORIAL_18", {&kFaceDown}, nullptr},
    {"TUTORIAL_19", {&kLocked, &kKeyTiles}, nullptr},
    {"TOOL_CHARM", {&kLuck}, nullptr},
    {"TOOL_SMOKE", {&kClock}, nullptr},
    {"INSTR_SMOKE", {&kClock}, nullptr},
    {"INSTRUCTIONS", {&kPair, &kGold, &kSilver, &kBronze}, nullptr},
    {"GOAL_FIND", {&kTargetTiles}, nullptr},
    {"GOAL_GOLD", {&kGold}, nullptr},
    {"GOAL_SILVER", {&kSilver}, nullptr},
    {"GOAL_BRONZE", {&kBronze}, nullptr},
    {"GOAL_BEST", {&kBestTime}, nullptr},
    {"COMPLETE_GOLD", {&kGold}, nullptr},
    {"COMPLETE_SILVER", {&kSilver}, nullptr},
    {"COMPLETE_BRONZE", {&kBronze}, nullptr},
    {"ENDGAME_1", {&kGold}, nullptr},
    {"ENDGAME_2", {&kGold}, nullptr},
    {"AWARDS", {&kRewards}, nullptr},
    {"NO_AWARDS", {&kRewards}, nullptr},
    {"ALL_AWARDS", {&kRewards, &kLevel}, nullptr},
    {"MORE_AWARDS_2", {&kRewards}, nullptr},
    {"LEVEL", {&kLevel}, nullptr},
    {"LEVEL_SET", {&kChapter}, nullptr},
    {"INSTR_TOOLS", {&kTools}, nullptr},
};

TEST_F(LStringsResourceTest, TextsUseTheGlossaryTerms) {
    for (const auto& use : kTermUses) {
        for (const auto& lang : kLanguages) {
            const std::string text = T(use.key, lang);
            for (const Term* term : use.terms) {
                // Both sides are put in lower case, because a term may open a sentence in one text
                // and stand in the middle of another.
                EXPECT_NE(Lower(text).find(Lower(term->at(lang))), std::string::npos)
                    << use.key << "/" << lang << " should say \"" << term->at(lang)
                    << "\": " << text;
            }
            if (use.number) {
                // The space in front keeps a digit inside a larger number, such as the 1 in 21,
                // from counting. The level must be named exactly once.
                EXPECT_EQ(Count(text, std::string(" ") + use.number), 1u) << use.key << "/" << lang;
            }
        }
    }
}

TEST_F(LStringsResourceTest, ToolTipsStartWithTheToolName) {
    const std::pair<const char*, const Term*> tips[] = {
        {"INSTR_UNDO", &kUndo},     {"INSTR_SHUFFLE", &kShuffle}, {"INSTR_HINT", &kHint},
        {"INSTR_DRAGON", &kDragon}, {"INSTR_SMOKE", &kSmoke},     {"INSTR_LUCK", &kLuck},
    };
    for (const auto& [key, term] : tips) {
        for (const auto& lang : kLanguages) {
            // French sets a no-break space before the colon, so the expected start differs.
            // Calling rfind with position 0 tests only the start of the text, and here the case
            // has to match too.
            const std::string colon = lang == "fr" ? std::string(kNbsp) + ":" : ":";
            EXPECT_EQ(T(key, lang).rfind(term->at(lang) + colon, 0), 0u) << key << "/" << lang;
        }
    }
}

// Words another translator might slip in for a concept that already has its term.
const std::map<std::string, std::vector<std::string>> kOffGlossaryWords = {
    {"en", {"award", "piece", "stone", "tablet"}},
    {"de", {"Kachel", "Fliese", "Plättchen", "Werkzeug", "Spielbrett"}},
    {"fr", {"jeton", "carreau", "tableau", "minuteur"}},
    {"es", {"pieza", "baldosa", "azulejo", "temporizador"}},
    {"pt", {"ficha", "azulejo", "pedra", "cronômetro"}},
    {"it", {"pezzo", "piastrella", "tassello", "timer"}},
};

// Words are matched inside longer ones and without case, so "piece" also catches "pieces". The
// lists hold per language: "ficha" is ruled out in Portuguese, while the Spanish terms are built
// on it.
TEST_F(LStringsResourceTest, NoSynonymsForGlossaryConcepts) {
    for (const auto& key : kKeys) {
        for (const auto& [lang, words] : kOffGlossaryWords) {
            for (const auto& word : words) {
                EXPECT_EQ(Lower(T(key, lang)).find(Lower(word)), std::string::npos)
                    << key << "/" << lang << " uses \"" << word << "\"";
            }
        }
    }
}

// ---- assembled sentences ----------------------------------------------------------------------

using Lookup = std::function<std::string(const std::string&)>;

// A recipe for one sentence as the player sees it. The build function gets its texts through a
// lookup, so the same recipe can be run for each language.
struct Assembly {
    std::string name;
    std::function<std::string(const Lookup&)> build;
    std::vector<std::string> values;  // what the code put in; each must stand as its own word
};

// The pause panel and the level prompt: goal text with the time put in, then the medal name or
// the best-time note. Both screens pad the goal text with a space before appending; the label
// joins that into one separator, so the sentence is built here with single spaces.
Assembly GoalSentence(const std::string& goalKey, const std::string& suffixKey) {
    // The keys are captured by copy, since the recipe is run after this function has returned and
    // its parameters, often temporary strings, are gone.
    return {goalKey + " + " + suffixKey,
            [=](const Lookup& t) {
                return ReplaceAll(t(goalKey), kPlaceholder, kSampleTime) + " " + t(suffixKey);
            },
            {kSampleTime}};
}

// Builds the list afresh on each call: eight goal sentences from two goals and four endings, the
// next-medal text, three medal counts, four captions and results, and one title for each key that
// gets a colon.
std::vector<Assembly> Assemblies() {
    std::vector<Assembly> all;
    for (const char* goal : {"GOAL_CLASSIC", "GOAL_FIND"}) {
        for (const char* suffix : {"GOAL_BRONZE", "GOAL_SILVER", "GOAL_GOLD", "GOAL_BEST"}) {
            all.push_back(GoalSentence(goal, suffix));
        }
    }
    all.push_back({"next-medal text",
                   [](const Lookup& t) {
                       return ReplaceAll(t("MORE_AWARDS_1"), kPlaceholder, kSampleTime) + " " +
                              t("MORE_AWARDS_2");
                   },
                   {kSampleTime}});
    // One value that calls for a singular, the largest single digit and a number of two digits.
    // The pointers captured by the lambda refer to string literals, so they stay valid.
    for (const char* need : {"1", "9", "54"}) {
        all.push_back({std::string("medals needed ") + need,
                       [=](const Lookup& t) {
                           return t("GET_MEDALS_1") + " " + need + " " + t("GET_MEDALS_2");
                       },
                       {need}});
    }
    all.push_back({"level caption", [](const Lookup& t) { return t("LEVEL") + " 12"; }, {"12"}});
    all.push_back(
        {"chapter caption", [](const Lookup& t) { return t("LEVEL_SET") + " 3"; }, {"3"}});
    all.push_back({"result time",
                   [](const Lookup& t) { return t("RES_TIME") + " " + kSampleTime; },
                   {kSampleTime}});
    all.push_back(
        {"result score", [](const Lookup& t) { return t("RES_SCORE") + " 12345"; }, {"12345"}});
    for (const std::string& key : kColonAppendedKeys) {
        // As LocalizationManager::GetLabel writes them.
        all.push_back({key + " title",
                       [=](const Lookup& t) {
                           // The language is asked for through the texts themselves, by the
                           // lang_id entry, so this recipe relies on that entry holding the
                           // language code. There is no inserted value, which leaves the list
                           // below empty.
                           return t(key) + (t("lang_id") == "fr" ? std::string(kNbsp) : "") + ":";
                       },
                       {}});
    }
    return all;
}

TEST_F(LStringsResourceTest, AssembledSentencesReadCorrectlyInEveryLanguage) {
    for (const auto& assembly : Assemblies()) {
        for (const auto& lang : kLanguages) {
            const Lookup t = [&](const std::string& key) { return T(key, lang); };
            const std::string s = assembly.build(t);
            SCOPED_TRACE(assembly.name + "/" + lang + ": \"" + s + "\"");
            // Here the paired Spanish marks are judged on the whole sentence, which makes up for
            // the faults dropped when the halves are checked singly.
            const auto faults = ReadingFaults(s, lang);
            EXPECT_TRUE(faults.empty()) << Describe(faults);
            EXPECT_EQ(s.find(kPlaceholder), std::string::npos) << "placeholder left";
            const auto first = FirstLetter(Decode(s));
            EXPECT_TRUE(first && IsUpper(*first)) << "does not start with a capital";
            if (lang == "fr") {
                // The sample time is cut out first, as its colon rightly has no space before it.
                // Colons, question marks, exclamation marks and semicolons that remain belong to
                // the sentence.
                const std::u32string u = Decode(ReplaceAll(s, kSampleTime, ""));
                for (std::size_t i = 0; i < u.size(); ++i) {
                    if (std::u32string_view(U"!?:;").find(u[i]) != std::u32string_view::npos) {
                        EXPECT_TRUE(i > 0 && u[i - 1] == 0xA0) << "no no-break space before it";
                    }
                }
            }
            for (const auto& value : assembly.values) {
                // The value must occur exactly once, or the position found below could belong to
                // other digits in the text.
                ASSERT_EQ(Count(s, value), 1u) << value;
                const std::size_t at = s.find(value);
                EXPECT_TRUE(at > 0 && s[at - 1] == ' ') << value << " is glued to the word before";
                const std::size_t end = at + value.size();
                // Allowed after a value are the end of the sentence, a plain space or a comma.
                // Before it only a plain space will do, so a sentence cannot open with the value.
                EXPECT_TRUE(end == s.size() || s[end] == ' ' || s[end] == ',')
                    << value << " is glued to the word after";
            }
        }
    }
}

TEST_F(LStringsResourceTest, GoalSentenceKeepsTheTimeBeforeTheMedalName) {
    const std::pair<const char*, const Term*> medals[] = {
        {"GOAL_BRONZE", &kBronze}, {"GOAL_SILVER", &kSilver}, {"GOAL_GOLD", &kGold}};
    for (const char* goal : {"GOAL_CLASSIC", "GOAL_FIND"}) {
        for (const auto& [suffix, medal] : medals) {
            for (const auto& lang : kLanguages) {
                const Lookup t = [&](const std::string& key) { return T(key, lang); };
                // The whole sentence is put in lower case so that the medal name is found however
                // it is written. The digits of the time are not changed by this.
                const std::string s = Lower(GoalSentence(goal, suffix).build(t));
                const std::size_t time = s.find(kSampleTime);
                // Searches from the end, because a short name such as the French "or" may also
                // occur inside an earlier word.
                const std::size_t name = s.rfind(Lower(medal->at(lang)));
                ASSERT_NE(time, std::string::npos) << goal << "/" << lang;
                // Needed besides the next check: a name that is not found gives npos, the largest
                // value, which would pass as lying after the time.
                EXPECT_NE(name, std::string::npos) << s;
                EXPECT_GT(name, time) << s;
                // Sentence marks belong at the end, after the medal name, never in the middle.
                const std::string middle = s.substr(0, s.size() - Lower(t(suffix)).size());
                // The middle is the sentence without its ending, measured by the length of the
                // ending text in the same lower-case form. Marks inside the ending are therefore
                // left out of this check.
                EXPECT_EQ(middle.find_first_of(".!?"), std::string::npos) << s;
            }
        }
    }
}

TEST_F(LStringsResourceTest, NextMedalTextEndsAsOneSentence) {
    for (const auto& lang : kLanguages) {
        const std::string first = ReplaceAll(T("MORE_AWARDS_1", lang), kPlaceholder, kSampleTime);
        // The first half may not contain a mark that ends a sentence, as the second half continues
        // it. The second half must then close with a full stop or an exclamation mark.
        EXPECT_EQ(first.find_first_of(".!?"), std::string::npos) << lang << ": " << first;
        const std::u32string second = Decode(T("MORE_AWARDS_2", lang));
        // Asserted because back() may not be called on an empty string, which is what a missing
        // text gives.
        ASSERT_FALSE(second.empty());
        EXPECT_NE(std::u32string(U".!").find(second.back()), std::u32string::npos) << lang;
    }
}

}  // namespace
