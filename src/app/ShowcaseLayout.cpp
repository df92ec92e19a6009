#include "app/ShowcaseLayout.h"

#include <algorithm>

#include "app/ViewFit.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// What must stay in view between the HUD's bars, in world units. Side by side: the board and
// the panel as at 16:9, where they fill the view (the panel's foot may reach down beside the
// help line, which runs on the left). Stacked: the board (11.2 x 8.4) over the panel (5.2 x
// 8.8).
constexpr Vector2 kBesideSize{17.75f, 8.58f};
constexpr Vector2 kBesideCentre{0, -0.1806f};
constexpr Vector2 kStackedSize{11.6f, 17.8f};
constexpr Vector2 kBoardStacked{0, 4.6f};
constexpr Vector2 kPanelStacked{0, -4.05f};
// The panel's picture runs from 4.05 above its middle to 4.75 below.
constexpr float kStackedCentreY = (kBoardStacked.y + 4.2f + kPanelStacked.y - 4.75f) * 0.5f;

// The HUD's bars in canvas units: one row in a wide window, two in a tall one.
constexpr float kBarHeight = 64, kTallBarHeight = 120;
constexpr float kHelpHeight = 38, kTallHelpHeight = 60;

struct Place {
    Vector2 anchorMin, anchorMax, pivot, size, position;
};

void Put(engine::RectTransform* r, const Place& p) {
    if (r == nullptr) return;
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->sizeDelta = p.size;
    r->anchoredPosition = p.position;
}

}  // namespace

void ShowcaseLayout::Start() {
    for (engine::Transform* t : panel) {
        const Vector3 p = t->localPosition();
        panelOffsets_.push_back({p.x - kPanelBeside.x, p.y - kPanelBeside.y, p.z});
    }
    Apply();
    started_ = true;
}

void ShowcaseLayout::Update() {
    const engine::Screen& screen = world()->screen();
    if (started_ && (screen.width() != width_ || screen.height() != height_)) Apply();
}

void ShowcaseLayout::PlaceHud(bool tall) {
    if (hud == nullptr) return;
    if (tall) {
        // 720 units across, whatever the height.
        hud->referenceResolution = {720, 1280};
        hud->matchWidthOrHeight = 0;
    } else {
        // 1280 units across up to 16:9 (so the bar's row fits), 720 up from there.
        hud->referenceResolution = {1280, 720};
        hud->matchWidthOrHeight = world()->screen().aspect() < 16.0f / 9.0f ? 0.0f : 1.0f;
    }
    const float barHeight = tall ? kTallBarHeight : kBarHeight;
    Put(bar, {{0, 1}, {1, 1}, {0.5f, 1}, {0, barHeight}, {0, 0}});
    if (tall) {
        // Score and clock on the upper row; the time bar and the buttons below them.
        Put(score, {{0, 0.5f}, {0, 1}, {0, 0.5f}, {320, 0}, {24, 0}});
        Put(time, {{1, 0.5f}, {1, 1}, {1, 0.5f}, {160, 0}, {-24, 0}});
        Put(timeBar, {{0, 0.25f}, {1, 0.25f}, {0, 0.5f}, {-314, 30}, {24, 0}});
        Put(blurButton, {{1, 0.25f}, {1, 0.25f}, {1, 0.5f}, {120, 46}, {-150, 0}});
        Put(burstButton, {{1, 0.25f}, {1, 0.25f}, {1, 0.5f}, {120, 46}, {-20, 0}});
    } else {
        Put(score, {{0, 0}, {0, 1}, {0, 0.5f}, {320, 0}, {24, 0}});
        Put(time, {{1, 0}, {1, 1}, {1, 0.5f}, {120, 0}, {-300, 0}});
        Put(timeBar, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 30}, {-40, 0}});
        Put(blurButton, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 46}, {-150, 0}});
        Put(burstButton, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 46}, {-20, 0}});
    }
    Put(help, {{0, 0}, {1, 0}, {0.5f, 0}, {-40, tall ? kTallHelpHeight - 8 : 30}, {0, 8}});
    if (helpLabel != nullptr) helpLabel->wordWrap = tall;
    hud->Refresh();
}

void ShowcaseLayout::Apply() {
    engine::World& w = *world();
    width_ = w.screen().width();
    height_ = w.screen().height();
    const float aspect = w.screen().aspect();
    const bool tall = aspect < 1;
    PlaceHud(tall);

    // The share of the window's height the HUD's bars cover, above and below.
    float top = 0, bottom = 0;
    if (hud != nullptr && height_ > 0) {
        const float k = hud->scaleFactor() / static_cast<float>(height_);
        top = (tall ? kTallBarHeight : kBarHeight) * k;
        bottom = (tall ? kTallHelpHeight : kHelpHeight) * k;
    }
    const float free = std::max(0.2f, 1 - top - bottom);
    auto sizeFor = [&](Vector2 content) {
        return std::max(5.0f, ViewFit::SizeToHold(content.x, content.y / free, aspect));
    };
    const float besideSize = sizeFor(kBesideSize), stackedSize = sizeFor(kStackedSize);
    stacked_ = stackedSize < besideSize;

    const Vector2 boardAt = stacked_ ? kBoardStacked : kBoardBeside;
    const Vector2 panelAt = stacked_ ? kPanelStacked : kPanelBeside;
    if (board != nullptr) board->SetLocalPosition({boardAt.x, boardAt.y, board->localPosition().z});
    for (std::size_t i = 0; i < panel.size() && i < panelOffsets_.size(); ++i) {
        const Vector3 o = panelOffsets_[i];
        panel[i]->SetLocalPosition({panelAt.x + o.x, panelAt.y + o.y, o.z});
    }
    if (camera == nullptr) return;

    // The content sits in the middle of the band the bars leave free.
    const float size = stacked_ ? stackedSize : besideSize;
    const Vector2 centre = stacked_ ? Vector2{0, kStackedCentreY} : kBesideCentre;
    engine::Transform* t = camera->transform();
    const Vector3 fitted{centre.x, centre.y + (top - bottom) * size, t->localPosition().z};
    float zoom = 1;
    Vector3 drag;
    if (fitSize_ > 0) {
        zoom = camera->orthographicSize / fitSize_;
        const Vector3 p = t->localPosition();
        drag = {p.x - fitCentre_.x, p.y - fitCentre_.y, 0};
    }
    fitSize_ = size;
    fitCentre_ = fitted;
    camera->orthographicSize = size * zoom;
    t->SetLocalPosition({fitted.x + drag.x, fitted.y + drag.y, fitted.z});
}
