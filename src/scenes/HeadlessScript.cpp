/*
 * Runs one script from file to exit code. It opens the file, sets up a harness with the requested
 * screen, registers the real scenes in the harness's world and hands the stream to a ScriptRunner.
 * The scenes and the runner share one GameOptions object: the setup carries its address, the
 * runner takes the object itself.
 */
#include "scenes/HeadlessScript.h"

#include <fstream>
#include <ostream>

#include "app/AppSetup.h"
#include "engine/SceneHarness.h"
#include "play/GameOptions.h"
#include "play/ScriptRunner.h"
#include "scenes/SceneRegistry.h"

int RunHeadlessScript(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err, ScriptScreenshot drawWorld, ScriptArt registerArt) {
    std::ifstream in(file);
    if (!in) {
        err << "mahjong: cannot read the script " << file << "\n";
        return ScriptRunner::kUnreadable;
    }
    engine::SceneHarness::Options screen;
    // Width and height fall back separately: 0 by 900 gives 1280 by 900.
    screen.screenWidth = width > 0 ? width : 1280;
    screen.screenHeight = height > 0 ? height : 720;
    // Drawn in a window, the world keeps the window's shape, as the game in that window does;
    // otherwise a tall window would get a landscape frame cropped into it.
    screen.windowSized = static_cast<bool>(drawWorld);
    engine::SceneHarness harness(screen);
    if (registerArt) registerArt(harness.renderer().collections(), screen.screenHeight);
    GameOptions options;
    AppSetup setup;
    setup.game = &options;
    RegisterScenes(harness.world().scenes(), setup);
    ScriptRunner::Host host;
    if (drawWorld) {
        engine::World& world = harness.world();
        // The reference to the world stays good because the harness is declared before the runner
        // and so outlives it.
        host.screenshot = [&world, drawWorld](const std::string& shot, std::string& error) {
            return drawWorld(world, shot, error);
        };
    }
    ScriptRunner runner(harness, options, host, out, err);
    const int result = runner.Run(in, file);
    const auto missing = harness.renderer().collections().MissingFrames();
    if (!registerArt || missing.empty()) return result;
    err << "mahjong: " << file << ": the scenes asked for sprite frames the art lacks:";
    for (const auto& [collection, frame] : missing)
        err << " \"" << collection << "\" " << frame << ";";
    err << "\n";
    // Missing frames turn a pass into a failure; a result that already reports trouble keeps its
    // own code.
    return result == ScriptRunner::kOk ? ScriptRunner::kFailed : result;
}
