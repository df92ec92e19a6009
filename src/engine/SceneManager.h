#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// A scene load running in the background. progress rises from 0 to 0.9 while the scene loads
// and stays at 0.9 while allowSceneActivation is false; it is 1 and isDone is true once the
// scene is active.
class AsyncOperation {
  public:
    explicit AsyncOperation(int sceneIndex) : sceneIndex_(sceneIndex) {}

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    int sceneIndex() const { return sceneIndex_; }
    // Cleared to hold a loaded scene back (behind a fade); setting it lets the switch happen
    // at the end of the frame.
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    int sceneIndex_;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

// Scenes by build index. A scene is a builder: a function that makes the scene's objects in a
// fresh, empty active scene. Loading a scene destroys every object of the old scene except
// those kept with DontDestroyOnLoad, builds the new one (creation steps run once the builder has
// returned) and then tells the active-scene-changed subscribers (old index, new index).
class SceneManager {
  public:
    using Builder = std::function<void(World&)>;
    using SceneChanged = std::function<void(int oldIndex, int newIndex)>;
    // Frames a background load takes before it reports 0.9.
    static constexpr int kDefaultLoadFrames = 3;

    explicit SceneManager(World& world) : world_(world) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(int index, Builder builder, std::string name = {});
    bool HasScene(int index) const { return scenes_.count(index) != 0; }

    // Between frames the switch happens at once; during a frame it happens at the end of the
    // frame, so the caller and the rest of the frame never run inside a half-destroyed scene.
    // An index without a builder is refused with a log line.
    void LoadScene(int index);
    // Starts a background load; nullptr (and a log line) for an index without a builder.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // The index of the active scene (-1 before the first load).
    int activeSceneIndex() const;

    int SubscribeActiveSceneChanged(SceneChanged callback);
    void UnsubscribeActiveSceneChanged(int id);

  private:
    friend class World;

    struct Entry {
        std::string name;
        Builder builder;
    };

    // End of every frame: pending switches and background loads advance.
    void EndOfFrame();
    void Switch(int index);
    void Notify(int oldIndex, int newIndex);
    void ReportUnknown(int index) const;

    World& world_;
    std::map<int, Entry> scenes_;
    std::optional<int> pendingLoad_;
    std::deque<std::shared_ptr<AsyncOperation>> loads_;
    std::vector<std::pair<int, SceneChanged>> subscribers_;
    int nextSubscriberId_ = 1;
    int loadFrames_ = kDefaultLoadFrames;
    bool switching_ = false;
};

}  // namespace engine
