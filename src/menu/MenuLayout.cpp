/*
 * Keeps two arrangements of the same menu parts, one for a wide window and one for a tall one, and
 * writes the fitting one into the scene when the camera's aspect crosses from one to the other.
 * Add records both states of a part; Apply writes one of them back, then refits the scroll range,
 * the map position and the level prompt. The map helpers answer for the layout applied last, so
 * Apply sets tall_ before it calls them.
 */
#include "menu/MenuLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ViewFit.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "menu/ViewAnchor.h"

namespace {

// Map positions closer than this are the same place.
constexpr float kSlack = 0.01f;

}  // namespace

// The part's state at the time of the call becomes its wide place, so it has to be added while it
// still stands as built. Nothing is moved here: a part added after Apply has run stays put until
// the next change of shape.
void MenuLayout::Add(engine::GameObject* part, const Tall& tall) {
    if (part == nullptr) return;
    Part p;
    p.object = part;
    p.sliced = part->GetComponent<engine::SlicedSprite>();
    p.label = part->GetComponent<engine::Label>();
    p.anchor = part->GetComponent<ViewAnchor>();
    p.collider = part->GetComponent<engine::BoxCollider>();
    p.tall = tall;
    const engine::Transform& t = *part->transform();
    p.wide.position = t.localPosition();
    p.wide.scale = t.localScale();
    // A wide value is recorded only where the component exists. Apply tests the same component
    // pointer before reading the value, so it does not dereference an empty optional.
    if (p.sliced) p.wide.dimensions = p.sliced->dimensions;
    if (p.label) p.wide.box = p.label->size;
    if (p.anchor) p.wide.anchorOffset = p.anchor->offset;
    if (p.collider) p.wide.tapArea = p.collider->size;
    parts_.push_back(std::move(p));
}

// A clone starts with links to the original's objects. The links inside parts_ need remapping too,
// or the copy's Apply would move the original's parts.
void MenuLayout::RemapLinks(const engine::CloneMap& map) {
    map.Remap(menu);
    map.Remap(scroll);
    map.Remap(prompt);
    map.Remap(camera);
    for (Part& p : parts_) {
        map.Remap(p.object);
        map.Remap(p.sliced);
        map.Remap(p.label);
        map.Remap(p.anchor);
        map.Remap(p.collider);
    }
}

bool MenuLayout::WantsTall() const {
    return camera != nullptr && ViewFit::IsTall(camera->aspect());
}

// MenuManager::InitMainMenuFromGame picks its page by tall() and MapPositionOf, so the layout has
// to be settled before that routine runs.
void MenuLayout::Awake() {
    Apply(WantsTall());
}

void MenuLayout::LateUpdate() {
    const bool wanted = WantsTall();
    // Apply tries to place the prompt itself, so the retry below is for later frames in which the
    // shape stays the same.
    if (wanted != tall_) {
        Apply(wanted);
    } else if (promptPending_) {
        promptPending_ = !prompt->PlaceParts();
    }
}

std::vector<float> MenuLayout::SetPositions() const {
    std::vector<float> xs;
    if (menu == nullptr) return xs;
    for (const LevelPanel* set : menu->levelPanels) {
        if (set != nullptr) xs.push_back(set->transform()->position().x);
    }
    return xs;
}

float MenuLayout::MapPositionOf(std::int32_t levelID) const {
    if (!tall_) return MenuManager::PageOf(levelID);
    const std::vector<float> sets = SetPositions();
    if (sets.empty()) return MenuManager::PageOf(levelID);
    // Level ids count from 1, hence the minus one. The clamp puts id 0 on the first set and ids
    // past the end on the last.
    const std::int32_t k = std::clamp<std::int32_t>((levelID - 1) / LevelPanel::kLevelsPerSet, 0,
                                                    static_cast<std::int32_t>(sets.size()) - 1);
    return sets[static_cast<std::size_t>(k)];
}

std::vector<float> MenuLayout::MapStops() const {
    std::vector<float> stops{MenuManager::kHome};
    if (tall_) {
        const std::vector<float> sets = SetPositions();
        stops.insert(stops.end(), sets.begin(), sets.end());
    } else {
        stops.insert(stops.end(), {MenuManager::kPage1, MenuManager::kPage2, MenuManager::kPage3});
    }
    return stops;
}

void MenuLayout::Apply(bool tall) {
    const bool changed = applied_ && tall != tall_;
    applied_ = true;
    tall_ = tall;
    for (const Part& p : parts_) {
        // The tall values decide what is written in both directions: a property without one is
        // left alone on the way back to wide as well.
        const Tall& at = tall ? p.tall : p.wide;
        engine::Transform& t = *p.object->transform();
        if (p.tall.position) t.SetLocalPosition(*at.position);
        if (p.tall.scale) t.SetLocalScale(*at.scale);
        if (p.tall.dimensions && p.sliced) p.sliced->dimensions = *at.dimensions;
        if (p.tall.box && p.label) p.label->size = *at.box;
        if (p.tall.anchorOffset && p.anchor) p.anchor->offset = *at.anchorOffset;
        if (p.tall.tapArea && p.collider) p.collider->size = *at.tapArea;
    }
    if (scroll != nullptr) {
        // The old layout's map start, which remap needs below to tell the home side from the map.
        const float before = scroll->mapStart;
        // Read after the loop above, so that a level panel which is itself a part counts at its
        // new place.
        const std::vector<float> sets = SetPositions();
        if (tall && !sets.empty()) {
            scroll->mapStart = sets.front();
            scroll->mapEnd = sets.back();
            // With a first set at 12, for example, these become 4 and 8.
            scroll->snapToMap = sets.front() / 3;
            scroll->snapToHome = sets.front() * 2 / 3;
        } else {
            scroll->mapStart = ParallaxScrolling::kMapStart;
            scroll->mapEnd = ParallaxScrolling::kMapEnd;
            scroll->snapToMap = ParallaxScrolling::kSnapToMap;
            scroll->snapToHome = ParallaxScrolling::kSnapToHome;
        }
        if (changed) {
            // What the map showed stays in sight: a set of the page shown, or the page of the
            // set shown. A move under way ends there instead.
            const auto remap = [this, before](float p) {
                // Left of the old map start p is kept as it is, since home lies at the same
                // position in both layouts.
                return p < before - kSlack ? p : MapPositionNear(p);
            };
            if (scroll->move) {
                scroll->desiredPosition = remap(scroll->desiredPosition);
            } else {
                scroll->SetPositionDirty(remap(scroll->currentPosition));
            }
        }
    }
    if (prompt != nullptr) {
        if (!widePrompt_) widePrompt_ = prompt->places;
        prompt->places = tall ? tallPrompt : *widePrompt_;
        promptPending_ = !prompt->PlaceParts();
    }
}

float MenuLayout::MapPositionNear(float p) const {
    const std::vector<float> sets = SetPositions();
    if (sets.empty()) return p;
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < sets.size(); ++k) {
        // The comparison is strict, so of two sets equally far away the earlier one is kept.
        if (std::fabs(sets[k] - p) < std::fabs(sets[nearest] - p)) nearest = k;
    }
    const auto firstOf = [](std::size_t k) {
        return static_cast<std::int32_t>(k) * LevelPanel::kLevelsPerSet + 1;
    };
    // If a set held 9 levels, index 3 would start at level 28 and so give the second page.
    if (!tall_) return MenuManager::PageOf(firstOf(nearest));
    // From a page: the set on it that holds the level to play next, else the nearest.
    const std::int32_t next = X::i != nullptr ? X::i->GetSave().lastUnlockedLevel : 1;
    const float set = MapPositionOf(next);
    if (std::fabs(MenuManager::PageOf(next) - p) < kSlack) return set;
    return sets[nearest];
}
