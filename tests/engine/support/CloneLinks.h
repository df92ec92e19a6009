#pragma once

// Checks that a clone's components link to the clone's own parts, not to their template's: a
// component that forgets to remap a link (Component::RemapLinks) would make every clone drive
// the template. Call it on a template from any test:
//
//     enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(world, *tileTemplate);
//     EXPECT_THAT(check.faults, ::testing::IsEmpty());
//
// How: the template and the clone are copies of each other, so each cloned component has the
// same layout as its original. Every pointer-sized word of an original component that points
// into the template (a raw link, a Weak link, a small callback's capture) is a link; the clone's
// word at the same place must then point at the same place of the clone's counterpart, or be
// empty. Links to anything outside the template are left alone, as cloning leaves them. Links
// held in containers (a vector of links) live outside the component and are not seen.

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace enginetest {

struct ClonedLinks {
    engine::GameObject* clone = nullptr;
    // One line per bad link: "Tile/Face: Sprite +40 links to Tile/Content (object) of the
    // template".
    std::vector<std::string> faults;
    // Links found and checked, so that a test can tell that the check saw its links at all.
    int links = 0;
};

namespace clonelinks {

// A template part (object or component) and its counterpart in the clone.
struct Part {
    const char* begin = nullptr;
    std::size_t size = 0;
    const char* copy = nullptr;
    std::string name;
};

inline std::string PathOf(const engine::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The bytes of a heap-made part, from the start of its allocation.
template <class T>
const char* Start(const T& part) {
    if constexpr (std::is_polymorphic_v<T>) {
        return static_cast<const char*>(dynamic_cast<const void*>(&part));
    } else {
        return reinterpret_cast<const char*>(&part);
    }
}

inline std::size_t SizeOf(const char* start) {
    return malloc_usable_size(const_cast<char*>(start));
}

template <class T>
Part Span(const T& original, const T& copy, std::string name) {
    return {Start(original), SizeOf(Start(original)), Start(copy), std::move(name)};
}

// Pairs the parts of the two trees; false when they differ in shape (not a fresh clone).
inline bool Pair(
    const engine::GameObject& original, const engine::GameObject& copy, std::vector<Part>& parts,
    std::vector<std::pair<const engine::Component*, const engine::Component*>>& comps) {
    if (original.componentCount() != copy.componentCount() ||
        original.childCount() != copy.childCount()) {
        return false;
    }
    const std::string path = PathOf(original);
    parts.push_back(Span(original, copy, path + " (object)"));
    for (int i = 0; i < original.componentCount(); ++i) {
        const engine::Component* c = original.GetComponentAt(i);
        const engine::Component* k = copy.GetComponentAt(i);
        if (c->typeName() != k->typeName()) return false;
        parts.push_back(Span(*c, *k, path + " (" + c->typeName() + ")"));
        comps.emplace_back(c, k);
    }
    for (int i = 0; i < original.childCount(); ++i) {
        if (!Pair(*original.GetChild(i), *copy.GetChild(i), parts, comps)) return false;
    }
    return true;
}

inline const Part* Holding(const std::vector<Part>& parts, const char* p) {
    for (const Part& part : parts) {
        if (p >= part.begin && p < part.begin + part.size) return &part;
    }
    return nullptr;
}

}  // namespace clonelinks

// Clones `original` in `world` (as Instantiate does for a scene) and checks every cloned
// component's links. The clone stays in the world.
inline ClonedLinks CloneAndCheckLinks(engine::World& world, const engine::GameObject& original) {
    ClonedLinks result;
    result.clone = world.Instantiate(original);
    if (!result.clone) {
        result.faults.push_back(original.name() + ": could not be cloned");
        return result;
    }
    std::vector<clonelinks::Part> parts;
    std::vector<std::pair<const engine::Component*, const engine::Component*>> comps;
    if (!clonelinks::Pair(original, *result.clone, parts, comps)) {
        result.faults.push_back(original.name() + ": the clone differs in shape from the template");
        return result;
    }
    for (const auto& [c, k] : comps) {
        const char* from = clonelinks::Start(*c);
        const char* to = clonelinks::Start(*k);
        const std::size_t size = std::min(clonelinks::SizeOf(from), clonelinks::SizeOf(to));
        for (std::size_t at = 0; at + sizeof(void*) <= size; at += alignof(void*)) {
            const char* was = nullptr;
            const char* is = nullptr;
            std::memcpy(&was, from + at, sizeof was);
            std::memcpy(&is, to + at, sizeof is);
            const clonelinks::Part* into = clonelinks::Holding(parts, was);
            if (!into) continue;
            ++result.links;
            if (is == nullptr || is == into->copy + (was - into->begin)) continue;
            const clonelinks::Part* self = clonelinks::Holding(parts, from);
            std::string fault =
                (self ? self->name : "?") + " +" + std::to_string(at) + " links to " + into->name;
            fault += clonelinks::Holding(parts, is) ? " of the template"
                                                    : ", not to the clone's counterpart";
            result.faults.push_back(std::move(fault));
        }
    }
    return result;
}

}  // namespace enginetest
