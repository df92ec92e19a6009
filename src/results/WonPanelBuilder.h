#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

class GameManager;
class WonPanel;

// Builds the level-complete panel and its rate-us prompt under `parent` on `layer`, bound to
// the game controller's next, restart and close handlers. Objects, below "WonPanel":
//   "FullOverlay"                       the tint; catches taps while it is shown
//   "WholePanel/LeftPanel"              medal ("CoinBigHolder/CoinBig"), time, score,
//                                       "btnRestart", "btnNext"
//   "WholePanel/RightPanel"             "AwardsReceived", "AwardsNotReceived"
//   "RateUsPanel"                       "Star1" ... "Star5" (each with its lit "Lit" star),
//                                       "btnClose"
//   "FullscreenBlocker"                 catches every tap while the panel moves
WonPanel* BuildWonPanel(engine::World& world, engine::GameObject* parent, int layer,
                        GameManager& gm);
