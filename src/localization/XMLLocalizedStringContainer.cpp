/*
 * Turns what the resource reader returns into localization nodes. Both entry points differ only in
 * where the text comes from and share one conversion, which moves the strings instead of copying
 * them and passes the problems on unchanged.
 */
#include "localization/XMLLocalizedStringContainer.h"

#include "engine/LocalizationResourceReader.h"

namespace {

XMLLocalizedStringContainer FromResource(engine::LocalizationResource resource) {
    XMLLocalizedStringContainer container;
    container.problems = std::move(resource.problems);
    container.xmlLocalizedStringNodes.reserve(resource.entries.size());
    for (engine::LocalizedEntry& entry : resource.entries) {
        XMLLocalizedStringNode node;
        node.id = std::move(entry.id);
        for (auto& [code, text] : entry.texts) {
            // A language code without a field in the node yields nullptr and its text is dropped.
            // Fields that receive no text stay empty.
            if (std::string* field = node.Text(code)) *field = std::move(text);
        }
        container.xmlLocalizedStringNodes.push_back(std::move(node));
    }
    return container;
}

}  // namespace

XMLLocalizedStringContainer XMLLocalizedStringContainer::Read(
    std::string_view text, std::string_view sourceName,
    const std::vector<std::string>& requiredLanguages) {
    return FromResource(
        engine::LocalizationResourceReader::Read(text, sourceName, requiredLanguages));
}

XMLLocalizedStringContainer XMLLocalizedStringContainer::Load(
    const std::vector<std::string>& requiredLanguages) {
    return FromResource(engine::LocalizationResourceReader::Load(requiredLanguages));
}
