/*
 * Keeps callbacks in the order they were added, under tokens that count up and are not reused
 * after a Set or Clear.
 */
#include "ui/HookList.h"

#include <algorithm>

HookList::Token HookList::Add(Callback callback) {
    if (!callback) return 0;
    const Token token = nextToken_++;
    entries_.push_back({token, std::move(callback)});
    return token;
}

HookList::Token HookList::Set(Callback callback) {
    entries_.clear();
    return Add(std::move(callback));
}

bool HookList::Remove(Token token) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [token](const Entry& e) { return e.token == token; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void HookList::Run() const {
    if (entries_.empty()) return;
    // The copy keeps the loop valid while callbacks change entries_; one removed during the run is
    // still called.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot)
        entry.callback();
}
