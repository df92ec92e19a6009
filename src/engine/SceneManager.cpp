/*
 * Keeps the scene builders by index and replaces the active scene, at once or at the end of a
 * frame. LoadScene only records the index while a frame or a switch is under way; EndOfFrame then
 * carries it out and advances the background load at the front of the queue. Both routes end in
 * Switch, which has the world build the scene and then notifies the subscribers.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/World.h"

namespace engine {

void SceneManager::RegisterScene(int index, Builder builder, std::string name) {
    if (name.empty()) name = "Scene " + std::to_string(index);
    // Registering an index again replaces its name and builder.
    scenes_[index] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::ReportUnknown(int index) const {
    world_.errors().Report("Scene " + std::to_string(index) + " is not registered");
}

void SceneManager::LoadScene(int index) {
    if (!HasScene(index)) {
        ReportUnknown(index);
        return;
    }
    if (world_.inFrame() || switching_) {
        // There is one pending slot, so a later request replaces an earlier one.
        pendingLoad_ = index;
        return;
    }
    Switch(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    if (!HasScene(index)) {
        ReportUnknown(index);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>(index);
    // The queue shares ownership, so the load goes on even if the caller drops the result.
    loads_.push_back(op);
    return op;
}

int SceneManager::activeSceneIndex() const {
    return world_.activeScene() ? world_.activeScene()->index() : Scene::kNoIndex;
}

int SceneManager::SubscribeActiveSceneChanged(SceneChanged callback) {
    const int id = nextSubscriberId_++;
    subscribers_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::UnsubscribeActiveSceneChanged(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void SceneManager::Switch(int index) {
    // A load asked for while a scene is being built waits for the build to finish.
    int next = index;
    for (;;) {
        const auto it = scenes_.find(next);
        if (it == scenes_.end()) return;
        const int oldIndex = activeSceneIndex();
        switching_ = true;
        world_.SwitchScene(next, it->second.name, it->second.builder);
        switching_ = false;
        Notify(oldIndex, next);
        // During a frame the pending index stays put for EndOfFrame; otherwise the loop takes it
        // up now.
        if (!pendingLoad_ || world_.inFrame()) return;
        next = *pendingLoad_;
        pendingLoad_.reset();
    }
}

void SceneManager::Notify(int oldIndex, int newIndex) {
    // Subscribers may unsubscribe from inside their callback.
    const auto subscribers = subscribers_;
    for (const auto& [id, callback] : subscribers) {
        // Checks the live list, so a subscriber removed by an earlier callback is skipped. One
        // added during the round is not in the copy and waits for the next change.
        const bool stillSubscribed =
            std::any_of(subscribers_.begin(), subscribers_.end(),
                        [id = id](const auto& s) { return s.first == id; });
        if (!stillSubscribed || !callback) continue;
        // A throwing subscriber is logged and the others are still told.
        try {
            callback(oldIndex, newIndex);
        } catch (...) {
            world_.errors().Report("Exception in active scene change: " +
                                   ErrorLog::Describe(std::current_exception()));
        }
    }
}

void SceneManager::EndOfFrame() {
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before switching, because Switch looks at the slot again after the build and
        // could load the same scene twice.
        pendingLoad_.reset();
        Switch(index);
    }
    if (loads_.empty()) return;
    // Only the front load advances, so one held back by allowSceneActivation also holds those
    // behind it. The copied pointer keeps the operation alive after pop_front.
    const std::shared_ptr<AsyncOperation> op = loads_.front();
    if (op->framesLoaded_ < loadFrames_) {
        ++op->framesLoaded_;
        // With the default 3 frames progress goes 0.3, 0.6, 0.9, and the scene can activate in
        // that same third call.
        op->progress_ =
            0.9f * static_cast<float>(op->framesLoaded_) / static_cast<float>(loadFrames_);
    }
    if (op->framesLoaded_ >= loadFrames_ && op->allowSceneActivation) {
        loads_.pop_front();
        Switch(op->sceneIndex_);
        // Set after the switch, so subscribers told during it still see the operation as not done.
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace engine
