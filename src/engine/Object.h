#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
template <class T>
class Weak;

// Base of scene objects and components: knows whether the engine has destroyed it, and hands
// out a life token so that Weak links can tell a destroyed object from a live one.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment the object was destroyed (its last steps ran); its memory may live
    // until the end of the frame, but nothing may use it any more.
    bool destroyed() const { return destroyed_; }

  protected:
    Object() = default;
    // Copies (clones) start a life of their own.
    Object(const Object&, int /*copyTag*/) {}
    ~Object() = default;

    void MarkDestroyed() {
        destroyed_ = true;
        token_.reset();
    }

  private:
    template <class T>
    friend class Weak;

    std::weak_ptr<const void> LifeToken() const {
        if (!token_ && !destroyed_) token_ = std::make_shared<char>(0);
        return token_;
    }

    mutable std::shared_ptr<const void> token_;
    bool destroyed_ = false;
};

// A non-owning link that becomes empty when its object is destroyed, for links that outlive
// a scene (a persistent object remembering a scene's camera). T is GameObject, Transform or a
// component type.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* p) { Reset(p); }  // NOLINT: converts like a raw link

    void Reset(T* p = nullptr) {
        ptr_ = p;
        token_.reset();
        if (p) token_ = TokenOf(p);
    }
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    static std::weak_ptr<const void> TokenOf(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p)->LifeToken();
        } else {
            // A transform lives and dies with its scene object.
            return static_cast<const Object*>(p->gameObject())->LifeToken();
        }
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
