/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * through the parent chain. Local setters store a value and mark the subtree dirty; world setters
 * first convert into the parent's space and then go through the local ones. Reading
 * localToWorldMatrix rebuilds a stale matrix, parents first, and keeps it until the next change.
 * The links live in the scene object, so hierarchy calls are passed on to it or to its world.
 */
#include "engine/Transform.h"

#include <string>

#include "base/PlatformLog.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {

// A parent axis scaled to zero cannot be undone by any local scale, so the result is 0 instead of
// infinity or not-a-number.
float SafeDivide(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}

// Children by name; objects waiting for destruction are skipped, like World::Find.
GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject* c = parent.GetChild(i);
        if (c->name() == name && !c->pendingDestroy()) return c;
    }
    return nullptr;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? p->transform() : nullptr;
}

// Checks come first, so a refused move changes nothing. The world values must be read before
// Reparent, because afterwards parent() already leads to the new parent and the old placement is
// lost.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *gameObject_;
    if (self.destroyed() || self.dying_ || newParent == parent()) return;
    if (newParent) {
        const GameObject& p = *newParent->gameObject_;
        if (p.world() != self.world() || p.destroyed() || p.dying_) {
            PlatformLog::Write("Cannot parent " + self.name() + " under " + p.name() +
                               ": it belongs to another world or was destroyed");
            return;
        }
        // A link to itself or a descendant would close a loop, and walks up the parents such as
        // root() would never end.
        if (newParent->IsChildOf(this)) {
            PlatformLog::Write("Cannot parent " + self.name() + " under " + p.name() +
                               ", which lies below it");
            return;
        }
    }
    World& world = *self.world();
    World::BusyScope busy(world);
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    world.Reparent(self, newParent ? newParent->gameObject_ : nullptr);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = Quaternion::Normalize(newParent->rotation().Inverse() * wr);
            const Vector3 ps = newParent->lossyScale();
            // World scale 6 under a parent of scale 2 gives local scale 3 on that axis.
            localScale_ = {SafeDivide(ws.x, ps.x), SafeDivide(ws.y, ps.y), SafeDivide(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, since the same values under another parent give
    // another world matrix.
    MarkWorldDirty();
    world.RefreshActivation(self);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return gameObject_->childCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject_->GetChild(index);
    return c ? c->transform() : nullptr;
}

// Searches the parent's children, or the scene's roots for an object without a parent. With
// neither a parent nor a scene the index is 0.
int Transform::GetSiblingIndex() const {
    const GameObject* p = gameObject_->parent();
    if (p) {
        for (int i = 0; i < p->childCount(); ++i) {
            if (p->GetChild(i) == gameObject_) return i;
        }
    } else if (const Scene* s = gameObject_->scene()) {
        for (int i = 0; i < s->rootCount(); ++i) {
            if (s->GetRoot(i) == gameObject_) return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    gameObject_->world()->SetSiblingIndex(*gameObject_, index);
}

void Transform::SetAsLastSibling() {
    // Larger than any real sibling count; the clamp to the sibling range turns it into the last
    // place.
    SetSiblingIndex(1 << 30);
}

// Takes one name per round: "Panel/Button" looks for Panel here, then for Button below it. The
// first match at each level is final, so with two children named Panel only the first is searched.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* at = gameObject_;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading, trailing and doubled slashes are ignored.
        if (name.empty()) continue;
        at = ChildNamed(*at, name);
        if (!at) return nullptr;
    }
    // Still at the start means the path held no name at all, which counts as not found.
    return at == gameObject_ ? nullptr : const_cast<GameObject*>(at)->transform();
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == other) return true;
    }
    return false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkWorldDirty();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetColumn3(3);
}

void Transform::SetPosition(Vector3 p) {
    const Transform* par = parent();
    // With an unrotated parent at x 10 and scale 2, world x 14 is stored as local x 2.
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

// Multiplies the rotations up the chain instead of taking them from the matrix, so scale and
// mirroring have no influence.
Quaternion Transform::rotation() const {
    const Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* par = parent();
    SetLocalRotation(par ? Quaternion::Normalize(par->rotation().Inverse() * q) : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::lossyScale() const {
    // Length of each own axis in world space, signed by whether it still points along the
    // rotated axis (a negative scale flips it).
    const Matrix4x4& m = localToWorldMatrix();
    // An unrotated object with scale x of -2 has first matrix column (-2, 0, 0); its dot product
    // with the right axis (1, 0, 0) gives -2, where a plain length would lose the sign.
    const Quaternion r = rotation();
    return {Vector3::Dot(r * Vector3::right(), m.GetColumn3(0)),
            Vector3::Dot(r * Vector3::up(), m.GetColumn3(1)),
            Vector3::Dot(r * Vector3::forward(), m.GetColumn3(2))};
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(position() +
                (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // The delta on the right turns about the object's own axes; on the left, as below, about
        // the world's. Normalizing keeps rounding errors from building up over many small turns.
        SetLocalRotation(Quaternion::Normalize(localRotation_ * delta));
    } else {
        SetRotation(Quaternion::Normalize(delta * rotation()));
    }
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

// The reference points to the cached matrix, whose contents change when it is rebuilt; copy it to
// keep an old value.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        const Transform* par = parent();
        // Asking the parent cleans it too, so a clean transform has only clean ancestors. That
        // upholds the rule MarkWorldDirty relies on.
        world_ = par ? par->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Transform::CopyLocalValues(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    // Everything below is dirty already, so repeated changes between two reads cost no further
    // walk through the subtree.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (int i = 0; i < gameObject_->childCount(); ++i) {
        gameObject_->GetChild(i)->transform()->MarkWorldDirty();
    }
}

}  // namespace engine
