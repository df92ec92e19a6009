/*
 * Makes script values from text or from C++ data, finds fields by dotted path and prints values as
 * JSON. Literal decides the kind of a written value and hands bracketed text to ListLiteral, which
 * calls Literal again for each item; Json recurses in the same way through items and fields. The
 * factories set `kind` together with the one member that belongs to it, and Json reads just that
 * member.
 */
#include "play/ScriptValue.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "play/ScriptSupport.h"

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string NumberText(double n) {
    // Whole numbers print without decimals, so 3.0 gives "3" and 0.5 gives "0.500". The limit of
    // 1e15 keeps the cast well inside the range of long long.
    if (n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", n);
    return buffer;
}

// A list written as [a,b,...], its items written as any other value.
ScriptValue ListLiteral(const std::string& text) {
    std::vector<ScriptValue> items;
    const std::string inner = text.substr(1, text.size() - 2);
    std::size_t start = 0;
    // The loop ends once `start` reaches the end, so "[]" gives an empty list and the trailing
    // comma of "[1,2,]" adds no third item.
    while (start < inner.size()) {
        std::size_t comma = inner.find(',', start);
        if (comma == std::string::npos) comma = inner.size();
        std::string item = inner.substr(start, comma - start);
        // Spaces have to go before Literal sees the item: ParseNumber refuses " 2", which would
        // then become text.
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front())))
            item.erase(item.begin());
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back())))
            item.pop_back();
        items.push_back(ScriptValue::Literal(item));
        start = comma + 1;
    }
    return ScriptValue::List(std::move(items));
}

}  // namespace

ScriptValue ScriptValue::Literal(const std::string& text) {
    double n = 0;
    // The order of the tests settles the kind: 12 is a number, while "12" in quotes fails the
    // number test and stays text.
    if (script::ParseNumber(text, n)) return ScriptValue::Number(n);
    if (text == "true" || text == "false") return ScriptValue::Bool(text == "true");
    if (text == "null") return ScriptValue::Null();
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return ListLiteral(text);
    // The length test keeps a lone quote mark from serving as both the opening and the closing
    // one. Only the outer quotes come off; backslashes inside stay as written.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return ScriptValue::Text(text.substr(1, text.size() - 2));
    return ScriptValue::Text(text);
}

ScriptValue ScriptValue::Bool(bool b) {
    ScriptValue v;
    v.kind = Kind::Bool;
    v.flag = b;
    return v;
}
ScriptValue ScriptValue::Number(double n) {
    ScriptValue v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}
ScriptValue ScriptValue::Text(std::string s) {
    ScriptValue v;
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
}
ScriptValue ScriptValue::List(std::vector<ScriptValue> list) {
    ScriptValue v;
    v.kind = Kind::List;
    v.items = std::move(list);
    return v;
}
ScriptValue ScriptValue::Object(std::vector<std::pair<std::string, ScriptValue>> list) {
    ScriptValue v;
    v.kind = Kind::Object;
    v.fields = std::move(list);
    return v;
}

// Walks one key per dot: "tools.hint" finds `tools`, then `hint` inside it. A value that is no
// object has no fields, so a path leading through it ends in null. The result points into this
// value's own tree and lasts no longer than that tree stays unchanged.
const ScriptValue* ScriptValue::Find(const std::string& path) const {
    const ScriptValue* at = this;
    std::size_t start = 0;
    while (at != nullptr && start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const ScriptValue* next = nullptr;
        // The search runs to the end, so of two fields with the same name the later one is found.
        for (const auto& [name, value] : at->fields) {
            if (name == key) next = &value;
        }
        at = next;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

std::string ScriptValue::Json() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return flag ? "true" : "false";
        case Kind::Number:
            return NumberText(number);
        case Kind::Text:
            return Quoted(text);
        case Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < items.size(); ++i)
                out += (i ? "," : "") + items[i].Json();
            return out + "]";
        }
        case Kind::Object: {
            std::string out = "{";
            for (std::size_t i = 0; i < fields.size(); ++i)
                out += (i ? "," : "") + Quoted(fields[i].first) + ":" + fields[i].second.Json();
            return out + "}";
        }
    }
    return "null";
}
