/*
 * Turns pugixml's parse results and node texts into readable error messages and typed values. The
 * typed readers look up a child or attribute, pass its text to ToInt, ToFloat or ToBool, and
 * return the fallback when the node is absent or the text is refused. The converters write their
 * output only on success, so a failed call leaves the caller's value as it was. Nothing is kept
 * between calls.
 */
#include "engine/Xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Returns a view into the caller's characters, so it lives no longer than they do. Text of nothing
// but whitespace comes back empty, which the converters refuse.
std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which bytes above 127 have
    // where char is signed.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading "+"; content files may have one.
std::string_view StripPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it instead of reading
    // -5. A lone "+" also stays and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

bool Xml::Parse(pugi::xml_document& document, std::string_view text, std::string_view sourceName,
                std::string& error, unsigned options) {
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (result) {
        // With parse_fragment among the options pugixml accepts text without an element, so the
        // root is checked here as well. This message has no line or column.
        if (document.document_element()) return true;
        error = std::string(sourceName) + ": no root element";
        return false;
    }
    // pugixml reports a byte offset; people look for lines.
    const auto offset =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)), text.size());
    const std::string_view before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lastBreak = before.rfind('\n');
    const auto column = offset - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1;
    error = std::string(sourceName) + ": line " + std::to_string(line) + ", column " +
            std::to_string(column) + ": " + result.description();
    return false;
}

bool Xml::ToInt(std::string_view text, std::int32_t& value) {
    text = StripPlus(Trim(text));
    std::int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check refuses trailing characters, as in "12px"; ec covers text without digits and
    // values outside 32 bits, such as 2147483648.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    value = parsed;
    return true;
}

bool Xml::ToFloat(std::string_view text, float& value) {
    text = StripPlus(Trim(text));
    float parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars accepts "inf" and "nan" as floats, so only the isfinite test keeps them out.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool Xml::ToBool(std::string_view text, bool& value) {
    text = Trim(text);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1") {
        value = true;
        return true;
    }
    if (lower == "false" || lower == "0") {
        value = false;
        return true;
    }
    return false;
}

// An element that is present but empty gives an empty string, not the fallback. If several
// children share the name, the first is read.
std::string Xml::ChildText(pugi::xml_node node, const char* name, std::string_view fallback) {
    const pugi::xml_node child = node.child(name);
    return child ? std::string(child.text().get()) : std::string(fallback);
}

std::int32_t Xml::ChildInt(pugi::xml_node node, const char* name, std::int32_t fallback) {
    const pugi::xml_node child = node.child(name);
    std::int32_t value = fallback;
    // Unlike in ChildText, an empty element yields the fallback here, because ToInt refuses empty
    // text.
    return child && ToInt(child.text().get(), value) ? value : fallback;
}

float Xml::ChildFloat(pugi::xml_node node, const char* name, float fallback) {
    const pugi::xml_node child = node.child(name);
    float value = fallback;
    return child && ToFloat(child.text().get(), value) ? value : fallback;
}

bool Xml::ChildBool(pugi::xml_node node, const char* name, bool fallback) {
    const pugi::xml_node child = node.child(name);
    bool value = fallback;
    return child && ToBool(child.text().get(), value) ? value : fallback;
}

std::string Xml::AttributeText(pugi::xml_node node, const char* name, std::string_view fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? std::string(attribute.value()) : std::string(fallback);
}

std::int32_t Xml::AttributeInt(pugi::xml_node node, const char* name, std::int32_t fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    std::int32_t value = fallback;
    // A malformed number is not reported: the caller sees the same fallback as for a missing
    // attribute.
    return attribute && ToInt(attribute.value(), value) ? value : fallback;
}

float Xml::AttributeFloat(pugi::xml_node node, const char* name, float fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    float value = fallback;
    return attribute && ToFloat(attribute.value(), value) ? value : fallback;
}

bool Xml::AttributeBool(pugi::xml_node node, const char* name, bool fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    bool value = fallback;
    return attribute && ToBool(attribute.value(), value) ? value : fallback;
}

}  // namespace engine
