#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A list of callbacks without arguments that a panel runs at a moment of its motion; other
// code adds its steps to it or replaces them. Running an empty list does nothing.
//
// Run works on a snapshot: a callback may add, remove or replace callbacks (itself included)
// while the list runs; the change applies from the next run.
class HookList {
  public:
    using Callback = std::function<void()>;
    // Names one added callback for Remove; 0 is no callback.
    using Token = std::uint64_t;

    // Appends `callback` (an empty one is ignored and gets token 0).
    Token Add(Callback callback);
    // Replaces every callback with `callback` (or with none, when it is empty).
    Token Set(Callback callback);
    // Removes the callback of `token`; false when it is not in the list.
    bool Remove(Token token);
    void Clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Runs every callback in the order they were added.
    void Run() const;

  private:
    struct Entry {
        Token token;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};
