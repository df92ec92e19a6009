#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Small helpers over pugixml for reading content files: parsing with a message that names the
// file and the place of the problem, and typed reads of child texts and attributes that fall
// back to a default when the node is missing or its text is not a number.
class Xml {
  public:
    // Parses `text` into `document`. On failure returns false and sets `error` to
    // "<sourceName>: line L, column C: <problem>".
    static bool Parse(pugi::xml_document& document, std::string_view text,
                      std::string_view sourceName, std::string& error,
                      unsigned options = pugi::parse_default);

    // The text content of the child element `name` of `node`.
    static std::string ChildText(pugi::xml_node node, const char* name,
                                 std::string_view fallback = {});
    static std::int32_t ChildInt(pugi::xml_node node, const char* name, std::int32_t fallback = 0);
    static float ChildFloat(pugi::xml_node node, const char* name, float fallback = 0);
    // "true"/"false" (any letter case) and "1"/"0".
    static bool ChildBool(pugi::xml_node node, const char* name, bool fallback = false);

    static std::string AttributeText(pugi::xml_node node, const char* name,
                                     std::string_view fallback = {});
    static std::int32_t AttributeInt(pugi::xml_node node, const char* name,
                                     std::int32_t fallback = 0);
    static float AttributeFloat(pugi::xml_node node, const char* name, float fallback = 0);
    static bool AttributeBool(pugi::xml_node node, const char* name, bool fallback = false);

    // Strict conversions used by the readers above: the whole text (surrounding whitespace
    // allowed) must be the number.
    static bool ToInt(std::string_view text, std::int32_t& value);
    static bool ToFloat(std::string_view text, float& value);
    static bool ToBool(std::string_view text, bool& value);
};

}  // namespace engine
