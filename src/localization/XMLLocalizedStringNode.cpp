/*
 * Finds the field of a node that belongs to a language code by walking one table of member
 * pointers, which both overloads share.
 */
#include "localization/XMLLocalizedStringNode.h"

#include <array>
#include <utility>

namespace {

using Field = std::string XMLLocalizedStringNode::*;

// A new language needs a row here as well as a field; without the row its code yields nullptr.
constexpr std::array<std::pair<std::string_view, Field>, 9> kFields{{
    {"en", &XMLLocalizedStringNode::en},
    {"sk", &XMLLocalizedStringNode::sk},
    {"es", &XMLLocalizedStringNode::es},
    {"pt", &XMLLocalizedStringNode::pt},
    {"it", &XMLLocalizedStringNode::it},
    {"de", &XMLLocalizedStringNode::de},
    {"fr", &XMLLocalizedStringNode::fr},
    {"chn", &XMLLocalizedStringNode::chn},
    {"chns", &XMLLocalizedStringNode::chns},
}};

}  // namespace

const std::string* XMLLocalizedStringNode::Text(std::string_view code) const {
    for (const auto& [name, field] : kFields) {
        if (name == code) return &(this->*field);
    }
    return nullptr;
}

// Casting const away is valid because this overload runs on a non-const node.
std::string* XMLLocalizedStringNode::Text(std::string_view code) {
    return const_cast<std::string*>(std::as_const(*this).Text(code));
}
