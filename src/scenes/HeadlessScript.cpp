#include "scenes/HeadlessScript.h"

#include <fstream>
#include <ostream>

#include "app/AppSetup.h"
#include "engine/SceneHarness.h"
#include "play/GameOptions.h"
#include "play/ScriptRunner.h"
#include "scenes/SceneRegistry.h"

int RunHeadlessScript(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << "mahjong: cannot read the script " << file << "\n";
        return ScriptRunner::kUnreadable;
    }
    engine::SceneHarness::Options screen;
    screen.screenWidth = width > 0 ? width : 1280;
    screen.screenHeight = height > 0 ? height : 720;
    engine::SceneHarness harness(screen);
    GameOptions options;
    AppSetup setup;
    setup.game = &options;
    RegisterScenes(harness.world().scenes(), setup);
    ScriptRunner runner(harness, options, {}, out, err);
    return runner.Run(in, file);
}
