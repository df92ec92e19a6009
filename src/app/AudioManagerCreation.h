#pragma once

struct AppSetup;

namespace engine {
class World;
}

// Creates the persistent audio manager `AM` in the loading scene, after the app object (whose
// sound and music settings it reads) and before the scene-change overlay; with or without a
// sound device, so that AM::i is set for the whole run. AM keeps its first instance across
// scene loads itself, as X and SceneChange do.
void CreateAudioManager(engine::World& world, const AppSetup& setup);
