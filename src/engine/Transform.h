#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Frame of reference for Translate and Rotate: the object's own axes or the world's.
enum class Space { Self, World };

// Placement of a scene object: local position, rotation and scale relative to its parent, the
// world values derived from them, and the parent/child links (the children themselves are owned
// by the scene object). Every scene object has exactly one; it lives and dies with the object.
class Transform {
  public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Shortcuts to the components of the own object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // --- hierarchy ---
    Transform* parent() const;
    // Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    // worldPositionStays keeps the world position, rotation and (as far as a scale can be kept
    // under a rotated parent) the scale; otherwise the local values are kept. Parenting an
    // object under itself or under one of its own descendants is refused with a log line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;  // nullptr when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by path of child names ("Panel/Button"); inactive children are found too.
    Transform* Find(std::string_view path) const;
    // True when this is `other` or lies below it.
    bool IsChildOf(const Transform* other) const;

    // --- local values ---
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // --- world values ---
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // World scale along the object's own axes; exact unless a rotated parent skews it.
    Vector3 lossyScale() const;

    // The object's own axes in world space (unit length).
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Space::Self moves along the object's own axes (rotation only, not scale).
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Euler degrees, applied in the order of Quaternion::Euler.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

    // Local point -> world point and back (position, rotation and scale).
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Directions: rotation only.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
    // Vectors: rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  private:
    friend class GameObject;
    friend class World;

    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    // Takes the local values of another transform (cloning).
    void CopyLocalValues(const Transform& other);
    void MarkWorldDirty();

    GameObject* gameObject_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Matrix4x4 world_;
    // Invariant: a dirty transform has only dirty descendants, so marking can stop early.
    mutable bool worldDirty_ = true;
};

}  // namespace engine
