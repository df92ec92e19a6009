#include "engine/TweenManager.h"

#include <algorithm>

#include "engine/TweenCore.h"

namespace engine {

namespace {

TweenManager* g_current = nullptr;

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Handles may outlive the manager: strip every state so that none of them reaches back here
    // or into a destroyed object. Destructors of captured values may still make tweens; they are
    // stripped in the next round.
    ++depth_;
    while (!tweens_.empty() || !added_.empty()) {
        std::vector<std::shared_ptr<detail::TweenCore>> all;
        all.swap(tweens_);
        all.insert(all.end(), added_.begin(), added_.end());
        added_.clear();
        for (auto& t : all) {
            if (!t->parent) t->Release();
        }
    }
    if (g_current == this) g_current = nullptr;
}

TweenManager* TweenManager::Current() {
    return g_current;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    g_current = manager;
}

TweenManager::CurrentScope::CurrentScope(TweenManager& manager) : previous_(g_current) {
    g_current = &manager;
}

TweenManager::CurrentScope::~CurrentScope() {
    g_current = previous_;
}

TweenManager::Guard::Guard(TweenManager* manager) : manager_(manager) {
    if (manager_) ++manager_->depth_;
}

TweenManager::Guard::~Guard() {
    if (manager_ && --manager_->depth_ == 0) manager_->Flush();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (!tween) return;
    tween->manager = this;
    if (depth_ > 0) {
        added_.push_back(std::move(tween));
    } else {
        tweens_.push_back(std::move(tween));
    }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    {
        Guard guard(this);
        const double scaled = deltaTime;
        const double unscaled = unscaledDeltaTime;
        // Tweens made during this loop wait in added_, so the vector is not touched; finished ones
        // stay in it until the guard flushes.
        const std::size_t n = tweens_.size();
        for (std::size_t i = 0; i < n; ++i) {
            detail::TweenCore& t = *tweens_[i];
            if (t.parent) continue;
            // A tween whose owner went (or that died with it in this step) tells no one: drop it
            // here.
            if (!t.Alive() || !t.Advance(t.ignoreTimeScale ? unscaled : scaled)) MarkDirty();
        }
    }
}

namespace {

int StopMatching(detail::TweenCore& t, const void* target, bool complete) {
    if (t.parent || !t.Alive()) return 0;
    if (t.target == target) {
        if (complete) {
            t.CompleteNow();
        } else {
            t.Kill();
        }
        return 1;
    }
    return t.KillNested(target, complete);
}

}  // namespace

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int stopped = 0;
    Guard guard(this);
    // Only the tweens that exist now: completion callbacks may start follow-ups, which live on.
    const std::size_t n = tweens_.size();
    const std::size_t m = added_.size();
    for (std::size_t i = 0; i < n; ++i)
        stopped += StopMatching(*tweens_[i], target, complete);
    for (std::size_t i = 0; i < m; ++i)
        stopped += StopMatching(*added_[i], target, complete);
    return stopped;
}

void TweenManager::KillAll() {
    Guard guard(this);
    for (auto& t : tweens_) {
        if (!t->parent) t->Kill();
    }
    for (auto& t : added_) {
        if (!t->parent) t->Kill();
    }
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto& t : tweens_)
        count += (!t->parent && t->Alive()) ? 1 : 0;
    for (const auto& t : added_)
        count += (!t->parent && t->Alive()) ? 1 : 0;
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (!t->parent && t->Alive() && t->Animates(target)) return true;
        }
    }
    return false;
}

void TweenManager::Flush() {
    // Releasing a tween runs the destructors of what its callbacks captured, which may make or
    // kill tweens: the depth keeps those out of the lists being walked, and the loop picks them up.
    ++depth_;
    while (dirty_ || !added_.empty()) {
        std::vector<std::shared_ptr<detail::TweenCore>> dropped;
        if (dirty_) {
            dirty_ = false;
            // Stable, so that the tweens keep running in the order they were made.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < tweens_.size(); ++i) {
                std::shared_ptr<detail::TweenCore>& t = tweens_[i];
                if (t->parent) continue;  // now driven by a sequence, which owns it
                if (!t->Alive()) {
                    dropped.push_back(std::move(t));
                    continue;
                }
                if (kept != i) tweens_[kept] = std::move(t);
                ++kept;
            }
            tweens_.resize(kept);
        }
        std::vector<std::shared_ptr<detail::TweenCore>> added;
        added.swap(added_);
        for (auto& t : added) {
            if (t->parent) continue;
            if (t->Alive()) {
                tweens_.push_back(std::move(t));
            } else {
                dropped.push_back(std::move(t));
            }
        }
        for (auto& t : dropped)
            t->Release();
    }
    --depth_;
}

}  // namespace engine
