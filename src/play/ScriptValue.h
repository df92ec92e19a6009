#pragma once

#include <string>
#include <utility>
#include <vector>

// A value of the game's state as a script sees it (and prints it, as JSON).
struct ScriptValue {
    enum class Kind { Null, Bool, Number, Text, List, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<ScriptValue> items;
    std::vector<std::pair<std::string, ScriptValue>> fields;  // in order

    static ScriptValue Null() { return {}; }
    static ScriptValue Bool(bool b);
    static ScriptValue Number(double n);
    static ScriptValue Text(std::string s);
    static ScriptValue List(std::vector<ScriptValue> items);
    static ScriptValue Object(std::vector<std::pair<std::string, ScriptValue>> fields);
    // A value written in a script: a number, true/false, null, a list [a,b,...] of such values,
    // or text (quotes optional).
    static ScriptValue Literal(const std::string& text);

    // The field at a dotted path ("tools.hint"), or nothing.
    const ScriptValue* Find(const std::string& path) const;
    std::string Json() const;
};
