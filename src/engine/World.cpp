/*
 * Runs the game world: it owns the object trees, gives components their creation, frame and
 * destruction steps, and swaps scenes. Trees hang by unique_ptr from a scene's roots, while
 * registry_ keeps raw component pointers in creation order for the frame loops. UpdateLife decides
 * when Awake, OnEnable and OnDisable are due, and Guarded keeps an exception in one step from
 * ending the frame. Destroyed parts go to a graveyard that is emptied only when busy_ falls to
 * zero, so pointers held up the stack stay readable. Step runs the phases in a fixed order and
 * leaves queued destruction, scene work and registry compaction to its end.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "base/PlatformLog.h"

namespace engine {

namespace {

// Set by the constructor and by CurrentScope; the destructor clears it only if it still points at
// the world going away.
World* g_current = nullptr;

}  // namespace

// Transforms are looked up through their game object. Null means that the object was not part of
// the cloned tree. The original must not be null.
Transform* CloneMap::Find(const Transform* original) const {
    GameObject* copy = Find(original->gameObject());
    return copy ? copy->transform() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// scopes

World::BusyScope::~BusyScope() {
    // Only the outermost scope frees memory; inner ones just count down.
    if (--world_.busy_ == 0) world_.FlushGraveyard();
}

// The world being stepped or built is also where tweens made without a manager go.
World::CurrentScope::CurrentScope(World* world)
    : previous_(g_current), previousTweens_(TweenManager::Current()) {
    g_current = world;
    // With a null world the tween manager stays as it was, yet the destructor still restores the
    // saved one.
    if (world != nullptr) TweenManager::SetCurrent(&world->tweens_);
}

// Puts back what the constructor saw, so nested scopes must close in reverse order of opening.
World::CurrentScope::~CurrentScope() {
    g_current = previous_;
    TweenManager::SetCurrent(previousTweens_);
}

// The batch also counts as busy, so a component destroyed while it is open stays in memory and its
// pointer in deferredLife_ can still be read at closing.
World::CreationBatch::CreationBatch(World& world) : world_(world) {
    ++world_.batchDepth_;
    ++world_.busy_;
}

World::CreationBatch::~CreationBatch() {
    if (--world_.batchDepth_ == 0) {
        // The list is moved out before any step runs. The depth is already 0, so components added
        // by these steps get their life at once instead of growing the list being walked.
        std::vector<Component*> list = std::move(world_.deferredLife_);
        world_.deferredLife_.clear();
        // All flags are cleared before the first step, because UpdateLife ignores deferred
        // components and one Awake may activate or enable another member of the batch.
        for (Component* c : list)
            c->lifeDeferred_ = false;
        for (Component* c : list) {
            if (!c->destroyed()) world_.UpdateLife(*c);
        }
    }
    // Comes last, as the loop above still reads components that may have been destroyed.
    if (--world_.busy_ == 0) world_.FlushGraveyard();
}

// ---------------------------------------------------------------------------------------------
// construction

World::World()
    : routines_(time_, errors_),
      scenes_(*this),
      persistent_(Scene::kNoIndex, "DontDestroyOnLoad", true) {
    // A nameless scene takes the place of a loaded one, so active_ is never null and objects can
    // be made before the first scene switch.
    active_ = std::make_unique<Scene>(Scene::kNoIndex, "");
    g_current = this;
}

World::~World() {
    {
        // Destroy steps see this world as current. Both scopes close at the end of the inner
        // block, so the graveyard is emptied while all members still exist.
        CurrentScope current(this);
        BusyScope busy(*this);
        // Like quitting the app: every component gets its disable and destroy steps. Destroy
        // steps may make new objects; they go too.
        while (active_->rootCount() > 0 || persistent_.rootCount() > 0) {
            DestroyScene(*active_);
            DestroyScene(persistent_);
            FlushPendingDestroys();
        }
        pendingObjects_.clear();
        pendingComponents_.clear();
    }
    // Must follow the block above: CurrentScope puts back the earlier pointer, which may well be
    // this world.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    return g_current;
}

// Destroyed components leave null slots until compaction, so 10 slots with 3 holes give 7.
int World::componentCount() const {
    return static_cast<int>(registry_.size() - registryHoles_);
}

// ---------------------------------------------------------------------------------------------
// hierarchy

std::unique_ptr<GameObject> World::NewObject(std::string name) {
    // Both new and cloned objects pass through here; FinishDestroy counts them down.
    ++objectCount_;
    return std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject && (parentObject->destroyed() || parentObject->dying_)) {
        PlatformLog::Write("CreateGameObject: parent " + parentObject->name() + " is destroyed; " +
                           name + " becomes a root");
        // A child hung under a dying parent would be removed along with it in FinishDestroy, so
        // the object goes to the active scene instead.
        parentObject = nullptr;
    }
    auto object = NewObject(std::move(name));
    // Taken before ownership moves into the tree; the object's address does not change with the
    // move.
    GameObject* raw = object.get();
    AttachObject(std::move(object), parentObject, active_.get());
    // An object made below an inactive parent starts inactive, although its own activeSelf_ may
    // say otherwise.
    raw->activeInHierarchy_ = parentObject ? parentObject->activeInHierarchy_ : true;
    return raw;
}

// Adds the object as the last sibling. Either parent_ or scene_ is set, never both: only roots
// carry a scene pointer. The object must already be out of its old list.
void World::AttachObject(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    GameObject& o = *object;
    if (parent) {
        o.parent_ = parent;
        o.scene_ = nullptr;
        parent->children_.push_back(std::move(object));
    } else {
        o.parent_ = nullptr;
        o.scene_ = scene;
        scene->roots_.push_back(std::move(object));
    }
    // World values depend on the parents, so they have to be worked out again in the new place.
    o.transform_.MarkWorldDirty();
}

// Hands ownership to the caller and clears both links. The result is null when the object hangs in
// no list, as with a clone still being built. The other siblings keep their order.
std::unique_ptr<GameObject> World::DetachObject(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (object.parent_) {
        list = &object.parent_->children_;
    } else if (object.scene_) {
        list = &object.scene_->roots_;
    }
    std::unique_ptr<GameObject> out;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const auto& p) { return p.get() == &object; });
        if (it != list->end()) {
            out = std::move(*it);
            list->erase(it);
        }
    }
    object.parent_ = nullptr;
    object.scene_ = nullptr;
    return out;
}

// Moves ownership only: local values are kept and activeInHierarchy_ is not recomputed here. With
// a null parent the object becomes a root of the scene it was in, or of the active one if it had
// none.
void World::Reparent(GameObject& object, GameObject* parent) {
    // Has to be read before DetachObject clears parent_ and scene_.
    Scene* scene = object.scene();
    auto owned = DetachObject(object);
    if (!owned) return;
    AttachObject(std::move(owned), parent, scene ? scene : active_.get());
}

void World::SetSiblingIndex(GameObject& object, int index) {
    std::vector<std::unique_ptr<GameObject>>* list =
        object.parent_ ? &object.parent_->children_
                       : (object.scene_ ? &object.scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list->end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    // Clamped against the list without the object itself: of 4 siblings 3 remain, so index 9
    // becomes 3 (last) and -1 becomes 0 (first).
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

// Depth first with parents before children; destroy steps run in this order.
void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto& c : object.children_)
        CollectSubtree(*c, out);
}

void World::RefreshActivation(GameObject& object) {
    if (!object.parent_ && !object.scene_) return;  // not placed yet (a clone being built)
    BusyScope busy(*this);
    std::vector<Component*> changed;
    // Flags first, for the whole subtree, so every step below sees the final state.
    auto recompute = [&changed](auto& self, GameObject& o, bool parentActive) -> void {
        const bool now = parentActive && o.activeSelf_;
        // A child's flag depends only on this result and its own activeSelf_, so an unchanged
        // object ends the descent. For example, switching on an object below an inactive parent
        // leaves it at false and no component is touched.
        if (now == o.activeInHierarchy_) return;  // then nothing below changes either
        o.activeInHierarchy_ = now;
        for (auto& c : o.components_)
            changed.push_back(c.get());
        for (auto& child : o.children_)
            self(self, *child, now);
    };
    recompute(recompute, object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
    for (Component* c : changed) {
        // An earlier step in this loop may have destroyed this component; the BusyScope keeps it
        // readable.
        if (c->destroyed() || !c->gameObject_) continue;
        // Deactivation ends the routines of the components below: they were written for an
        // object on screen, and resuming them later from the middle would surprise.
        if (!c->gameObject_->activeInHierarchy_) routines_.StopAll(c);
        // Reads the flags as they are now, so if a step has switched the object back, the
        // component settles on the latest state.
        UpdateLife(*c);
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed() || object->dying_) return;
    // Only roots belong to a scene, so the whole tree above the object moves with it.
    GameObject* root = object;
    while (root->parent_)
        root = root->parent_;
    if (root->scene_ == &persistent_) return;
    auto owned = DetachObject(*root);
    if (owned) AttachObject(std::move(owned), nullptr, &persistent_);
}

GameObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    // "/Managers/Audio" gives the root "Managers" and the rest "Audio". Without a slash, substr up
    // to npos takes the whole path.
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &persistent_}) {
        for (const auto& root : scene->roots_) {
            if (root->name() != rootName || root->pendingDestroy()) continue;
            if (rest.empty()) return root.get();
            // Root names may repeat: if the rest is not found below this root, the search goes on
            // with the next one.
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// components

void World::RegisterComponent(Component& c) {
    // The slot number lets UnregisterComponent clear the entry without a search.
    c.registryIndex_ = registry_.size();
    registry_.push_back(&c);
    if (batchDepth_ > 0) {
        c.lifeDeferred_ = true;
        deferredLife_.push_back(&c);
    } else {
        // Outside a batch, Awake and OnEnable run before this call returns, provided the object is
        // active and the component enabled.
        BusyScope busy(*this);
        UpdateLife(c);
    }
}

void World::UnregisterComponent(Component& c) {
    // Makes a second call harmless. It happens when a component's OnDestroy destroys its own
    // object: the inner call unregisters the component first.
    if (c.registryIndex_ == Component::kNotRegistered) return;
    // The slot is nulled, not erased, so loops that walk by index and the stored indices of other
    // components stay right.
    registry_[c.registryIndex_] = nullptr;
    c.registryIndex_ = Component::kNotRegistered;
    ++registryHoles_;
    // Frames compact at their end; code that never steps (tools, benchmarks) would otherwise
    // grow the list without end.
    if (!inFrame() && registryWalks_ == 0 && registryHoles_ > 64 &&
        registryHoles_ * 2 > registry_.size()) {
        // Reached only when no loop holds an index and over half the slots are empty: 65 holes in
        // 129 slots compact, 65 in 130 do not.
        CompactRegistry();
    }
}

void World::CompactRegistry() {
    if (registryHoles_ == 0) return;
    // Erasing keeps the remaining order, which is the creation order that frame steps follow.
    std::erase(registry_, nullptr);
    for (std::size_t i = 0; i < registry_.size(); ++i)
        registry_[i]->registryIndex_ = i;
    registryHoles_ = 0;
}

// Callers set awoken_, onEnabled_ or started_ before coming here, so a step that throws counts as
// done and is not repeated every frame.
template <class F>
void World::Guarded(Component& c, const char* step, F&& call) {
    // An error in one component's step is reported and the frame goes on, as the rest of the
    // scene does not depend on it.
    try {
        call();
    } catch (...) {
        errors_.Report("Exception in " + c.typeName() + "." + step + ": " +
                       ErrorLog::Describe(std::current_exception()));
    }
}

// Compares the wanted state with the steps already given and runs only what is due, so repeated
// calls without a change do nothing. A disabled component on an active object gets Awake but no
// OnEnable; one on an inactive object gets neither until the object is activated.
void World::UpdateLife(Component& c) {
    if (c.destroyed() || c.dying_ || c.lifeDeferred_ || !c.gameObject_) return;
    GameObject& o = *c.gameObject_;
    if (o.destroyed() || o.dying_) return;
    if (o.activeInHierarchy_ && !c.awoken_) {
        // Set before the call, because Awake may change activation and lead back here; otherwise
        // it would run twice.
        c.awoken_ = true;
        Guarded(c, "Awake", [&c] { c.Awake(); });
        if (c.destroyed() || c.dying_) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    const bool want = c.awoken_ && o.activeInHierarchy_ && c.enabled_ && !o.dying_;
    if (want && !c.onEnabled_) {
        c.onEnabled_ = true;
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!want && c.onEnabled_) {
        c.onEnabled_ = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

bool World::Steppable(const Component& c) const {
    // An object is pending only under one in pendingObjects_ (or while it is being destroyed,
    // when its components are no longer stepped): with none pending, the walk up its parents
    // for every component of every step can be spared.
    return c.onEnabled_ && !c.pendingDestroy_ && !c.dying_ &&
           (pendingObjects_.empty() || !c.gameObject_->pendingDestroy());
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    GameObject* o = owner.gameObject_;
    if (owner.destroyed() || owner.dying_ || owner.registryIndex_ == Component::kNotRegistered ||
        !o || !o->activeInHierarchy_ || o->dying_) {
        PlatformLog::Write("Routine of " + owner.typeName() + " not started: its object " +
                           (o ? o->name() : std::string("?")) + " is inactive or destroyed");
        return {};
    }
    CurrentScope current(this);
    BusyScope busy(*this);
    return routines_.Start(&owner, std::move(routine));
}

// Builds a copy that hangs in no scene yet, so RefreshActivation passes over it. Objects and
// components already destroyed or dying are left out.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original, CloneMap& map,
                                             std::vector<Component*>& clones) {
    auto copy = NewObject(original.name_);
    copy->activeSelf_ = original.activeSelf_;
    copy->layer_ = original.layer_;
    copy->transform_.CopyLocalValues(original.transform_);
    // Links may point to parts not copied yet, so the map is only filled here and Instantiate
    // redirects links once the tree is complete.
    map.objects_[&original] = copy.get();
    for (const auto& c : original.components_) {
        if (c->destroyed() || c->dying_) continue;
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) continue;
        Component* raw = cc.get();
        map.components_[c.get()] = raw;
        clones.push_back(raw);
        copy->AttachComponent(std::move(cc));
    }
    for (const auto& child : original.children_) {
        if (child->destroyed() || child->dying_) continue;
        auto cc = CloneTree(*child, map, clones);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent,
                               bool instantiateInWorldSpace) {
    if (original.destroyed() || original.dying_) {
        PlatformLog::Write("Instantiate: " + original.name() + " is destroyed");
        return nullptr;
    }
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject && (parentObject->destroyed() || parentObject->dying_)) parentObject = nullptr;
    // These close in reverse order: the batch first runs the creation steps, with this world still
    // current and destroyed memory still held.
    CurrentScope current(this);
    BusyScope busy(*this);
    CreationBatch batch(*this);
    CloneMap map;
    std::vector<Component*> clones;
    const Vector3 wp = original.transform_.position();
    const Quaternion wr = original.transform_.rotation();
    const Vector3 ws = original.transform_.lossyScale();
    auto copy = CloneTree(original, map, clones);
    GameObject* raw = copy.get();
    AttachObject(std::move(copy), parentObject, active_.get());
    if (!parentObject) {
        // A root has no parent to add to its values, so world values become local ones.
        raw->transform_.localPosition_ = wp;
        raw->transform_.localRotation_ = wr;
        raw->transform_.localScale_ = ws;
        raw->transform_.MarkWorldDirty();
    } else if (instantiateInWorldSpace) {
        raw->transform_.SetPositionAndRotation(wp, wr);
        const Vector3 ps = parentObject->transform_.lossyScale();
        // Dividing by the parent's scale cancels it out: world scale 6 under a parent of 2 gives
        // local 3. An axis where the parent's scale is 0 gets 0 to avoid the division.
        raw->transform_.SetLocalScale({ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                       ps.z != 0 ? ws.z / ps.z : 0});
    }
    // Runs while the batch is open, so Awake and OnEnable find links already pointing into the
    // clone.
    for (Component* c : clones)
        Guarded(*c, "RemapLinks", [&] { c->RemapLinks(map); });
    RefreshActivation(*raw);
    return raw;
}

Component* World::InstantiateComponent(const Component& original, Transform* parent,
                                       bool instantiateInWorldSpace) {
    const GameObject* owner = original.gameObject_;
    if (!owner) return nullptr;
    int index = 0;
    while (index < owner->componentCount() && owner->GetComponentAt(index) != &original)
        ++index;
    GameObject* copy = Instantiate(*owner, parent, instantiateInWorldSpace);
    return copy ? copy->GetComponentAt(index) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// destruction

void World::Destroy(GameObject* object) {
    if (!object || object->destroyed() || object->dying_ || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed() || component->dying_ || component->pendingDestroy_) {
        return;
    }
    component->pendingDestroy_ = true;
    pendingComponents_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed() || object->dying_) return;
    CurrentScope current(this);
    BusyScope busy(*this);
    std::vector<GameObject*> subtree;
    CollectSubtree(*object, subtree);
    // The whole subtree is marked before any step runs, so that no step can wake, start routines
    // on or separately destroy a part of it.
    for (GameObject* o : subtree)
        o->dying_ = true;
    for (GameObject* o : subtree) {
        // A copy of the pointers, since a destroy step may add components and so move the vector's
        // storage.
        std::vector<Component*> components;
        for (auto& c : o->components_)
            components.push_back(c.get());
        for (Component* c : components) {
            // Already dying when this call comes from the component's own OnDestroy.
            if (c->destroyed() || c->dying_) continue;
            c->dying_ = true;
            routines_.StopAll(c);
            if (c->onEnabled_) {
                c->onEnabled_ = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // A component whose object was never active had no Awake and so gets no OnDestroy.
            if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    FinishDestroy(*object);
    // Moving the root takes all its children along; they are freed when the outermost BusyScope
    // closes.
    if (auto owned = DetachObject(*object)) graveyard_.push_back(std::move(owned));
}

void World::FinishDestroy(GameObject& object) {
    // The subtree again: destroy steps may have added children or components; they go along
    // without steps of their own.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->destroyed()) continue;
            c->dying_ = true;
            routines_.StopAll(c.get());
            UnregisterComponent(*c);
            tweens_.Kill(c.get(), false);
            // Without this the pending list would keep a pointer to memory that is soon freed.
            if (c->pendingDestroy_) std::erase(pendingComponents_, c.get());
            c->MarkDestroyed();
        }
        o->dying_ = true;
        tweens_.Kill(o, false);
        // Tweens may be tied to the component, the object or its transform, so each is cleared
        // separately.
        tweens_.Kill(o->transform(), false);
        if (o->pendingDestroy_) std::erase(pendingObjects_, o);
        o->MarkDestroyed();
        --objectCount_;
    }
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->destroyed() || component->dying_) return;
    GameObject* o = component->gameObject_;
    if (!o || o->dying_) return;  // goes with its object
    CurrentScope current(this);
    BusyScope busy(*this);
    Component& c = *component;
    c.dying_ = true;
    routines_.StopAll(&c);
    if (c.onEnabled_) {
        c.onEnabled_ = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.awoken_) Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    routines_.StopAll(&c);
    UnregisterComponent(c);
    tweens_.Kill(&c, false);
    if (c.pendingDestroy_) std::erase(pendingComponents_, &c);
    c.MarkDestroyed();
    auto it = std::find_if(o->components_.begin(), o->components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o->components_.end()) {
        // The component may be running one of its own methods further up the stack, so it is kept
        // in the graveyard and not freed here.
        componentGraveyard_.push_back(std::move(*it));
        o->components_.erase(it);
    }
}

void World::FlushPendingDestroys() {
    // Destroy steps may ask for more destruction; loop until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taken out first, so requests made by destroy steps land in fresh lists and are handled
        // in the next pass.
        std::vector<GameObject*> objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        std::vector<Component*> components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (GameObject* o : objects) {
            // An earlier entry may have taken this one along, for example a parent and its child
            // both queued. Step and the destructor hold a BusyScope, so the pointer can still be
            // read.
            if (!o->destroyed()) DestroyImmediate(o);
        }
        for (Component* c : components) {
            if (!c->destroyed()) DestroyImmediate(c);
        }
    }
}

void World::FlushGraveyard() {
    ++busy_;  // destructors run below must not start a nested flush
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // The locals free their contents at the end of each pass; the loop repeats in case
        // destructors added more.
        auto objects = std::move(graveyard_);
        graveyard_.clear();
        auto components = std::move(componentGraveyard_);
        componentGraveyard_.clear();
    }
    --busy_;
}

void World::DestroyScene(Scene& scene) {
    for (;;) {
        GameObject* next = nullptr;
        for (auto& r : scene.roots_) {
            // Searches from the front each time, because destroy steps may change the roots. Dying
            // ones are skipped: DestroyImmediate returns at once for them, and the loop would not
            // end.
            if (!r->dying_) {
                next = r.get();
                break;
            }
        }
        if (!next) break;
        DestroyImmediate(next);
    }
}

void World::SwitchScene(int index, const std::string& name, const SceneManager::Builder& builder) {
    CurrentScope current(this);
    BusyScope busy(*this);
    // The old scene gets its destroy steps before the new one is built; persistent objects are not
    // touched.
    DestroyScene(*active_);
    active_ = std::make_unique<Scene>(index, name);
    ++sceneLoads_;
    // Creation steps wait until the builder is finished. If it throws, what it built so far stays
    // and still gets its steps.
    CreationBatch batch(*this);
    if (builder) {
        try {
            builder(*this);
        } catch (...) {
            errors_.Report("Scene " + std::to_string(index) +
                           " failed to build: " + ErrorLog::Describe(std::current_exception()));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// frame

void World::SetApplicationFocus(bool hasFocus) {
    CurrentScope current(this);
    BusyScope busy(*this);
    // Keeps UnregisterComponent from compacting the list while this loop holds an index; outside a
    // frame nothing else would.
    ++registryWalks_;
    // Components added by a handler lie beyond n and miss this event. There is no test of
    // started_, so a component may get it before its Start.
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && Steppable(*c)) {
            Guarded(*c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
        }
    }
    --registryWalks_;
}

void World::SetApplicationPause(bool paused) {
    CurrentScope current(this);
    BusyScope busy(*this);
    // The same guard against compaction as in SetApplicationFocus.
    ++registryWalks_;
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && Steppable(*c)) {
            Guarded(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
    --registryWalks_;
}

void World::Step(float realSeconds) {
    CurrentScope current(this);
    BusyScope busy(*this);
    const int fixedSteps = time_.BeginFrame(realSeconds);
    routines_.BeginFrame();
    // Wakes are counted from the end of the last frame stepped; earlier ones are past.
    wakeWithin_.reset();

    phase_ = FramePhase::Events;
    // Comes before the hook, so that input delivered by the hook belongs to this frame.
    input_.BeginFrame();
    if (eventHook_) eventHook_(*this);

    phase_ = FramePhase::FixedSteps;
    for (int s = 0; s < fixedSteps; ++s) {
        time_.BeginFixedStep();
        // Counted anew in each fixed step; the index stays valid because the registry is not
        // compacted during a frame.
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (c && c->started_ && Steppable(*c))
                Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
    }
    time_.EndFixedSteps();

    // Components created from here on wait for the next frame.
    phase_ = FramePhase::FrameSteps;
    // Shared by the next two loops, so every Start comes before the first Update. With n = 10, a
    // component added in an Update gets index 10: it has its Awake now but its Start in the next
    // frame.
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && !c->started_ && Steppable(*c)) {
            c->started_ = true;
            Guarded(*c, "Start", [c] { c->Start(); });
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && Steppable(*c)) Guarded(*c, "Update", [c] { c->Update(); });
    }

    phase_ = FramePhase::Routines;
    routines_.ResumeFrame();

    phase_ = FramePhase::Tweens;
    tweens_.Update(time_.deltaTime(), time_.unscaledDeltaTime());

    phase_ = FramePhase::LateSteps;
    // Counted again, but started_ still shuts out components added since the Start loop.
    const std::size_t m = registry_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && Steppable(*c)) Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }

    phase_ = FramePhase::Rendering;
    if (renderHook_) renderHook_(*this);

    phase_ = FramePhase::EndOfFrame;
    routines_.ResumeEndOfFrame();

    phase_ = FramePhase::Cleanup;
    FlushPendingDestroys();
    scenes_.EndOfFrame();
    // A copy of a persistent object that destroyed itself while its scene was built is gone
    // before the new scene's first frame.
    FlushPendingDestroys();
    // Safe for indices only here, after the last loop over the registry in this frame.
    CompactRegistry();
    phase_ = FramePhase::Idle;
}

}  // namespace engine
