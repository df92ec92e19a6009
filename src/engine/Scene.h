#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// One loaded scene: its build index and its root objects, in creation order. The world holds
// the active scene and the persistent scene (objects kept with DontDestroyOnLoad).
class Scene {
  public:
    static constexpr int kNoIndex = -1;

    Scene(int index, std::string name, bool persistent = false)
        : index_(index), name_(std::move(name)), persistent_(persistent) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The build index (0 loading, 1 menu, 2 game); kNoIndex before any scene was loaded and for
    // the persistent scene.
    int index() const { return index_; }
    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }

    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class World;

    int index_;
    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
