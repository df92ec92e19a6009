/*
 * Tracks a panel's tweens in groups and lets the group that starts last stop those already
 * running. Begin opens a group, Add attaches tweens whose start callback reports to Started, and
 * finished groups are dropped at the next Begin.
 */
#include "ui/PanelMotions.h"

#include <algorithm>

bool PanelMotions::Motion::Active() const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [](const engine::Tween& t) { return t.IsActive(); });
}

int PanelMotions::Begin(Kind kind) {
    // A motion without active tweens is dropped here too, so its tweens have to be added before
    // the next Begin.
    Prune();
    Motion motion;
    motion.id = nextId_++;
    motion.kind = kind;
    motions_.push_back(std::move(motion));
    return motions_.back().id;
}

void PanelMotions::Add(int id, engine::Tween tween) {
    if (!tween.IsActive()) return;  // made without a tween manager: it never runs
    const auto it = std::find_if(motions_.begin(), motions_.end(),
                                 [id](const Motion& m) { return m.id == id; });
    if (it == motions_.end()) return;
    // The id is captured, not the Motion, because motions_ may move its elements as it grows or is
    // pruned.
    tween.OnStart([this, id] { Started(id); });
    it->tweens.push_back(std::move(tween));
}

bool PanelMotions::Pending(Kind kind) const {
    return std::any_of(motions_.begin(), motions_.end(), [kind](const Motion& m) {
        return m.kind == kind && !m.started && m.Active();
    });
}

void PanelMotions::KillAll() {
    // Killing runs no callback, but take the list first all the same.
    std::vector<Motion> motions = std::move(motions_);
    motions_.clear();
    for (Motion& m : motions) {
        for (engine::Tween& t : m.tweens)
            t.Kill(false);
    }
}

// Tweens of one motion share an id, so they do not stop each other; motions still waiting are left
// alone.
void PanelMotions::Started(int id) {
    for (Motion& m : motions_) {
        if (m.id == id) {
            m.started = true;
        } else if (m.started) {
            for (engine::Tween& t : m.tweens)
                t.Kill(false);
        }
    }
}

void PanelMotions::Prune() {
    motions_.erase(std::remove_if(motions_.begin(), motions_.end(),
                                  [](const Motion& m) { return !m.Active(); }),
                   motions_.end());
}
