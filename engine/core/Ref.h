#pragma once
// Lifetime tokens and non-owning handles that answer "gone" once their
// target is destroyed, so nothing outside the owner can dangle.
// Objects keep this scheme rather than a slot table's Handle: they are made
// and freed by many owners (scenes, templates, content assets), a Ref is
// read on every field access and must cost a pointer and a check, not a
// table lookup, and the token alone also serves what only asks "expired?"
// (a signal listener's owner, a tween's target). Things that live in one
// owner's table (tweens, routines, pending returns, listeners) use Handle.
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

// The one error for a reference the content should have set: "<what> is not set".
[[noreturn]] void ThrowNotSet(const std::string& what);
[[noreturn]] void ThrowUnsetReference(const std::type_info& type);

// Root of everything the engine hands out handles to (objects, components, assets).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LifeToken() const { return life; }
    bool Alive() const { return life != nullptr; }

protected:
    // Called by the owner just before the object is freed.
    void EndLife() { life.reset(); }

private:
    std::shared_ptr<const void> life = std::make_shared<int>(0);
    friend class Scene;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr(other.RawUnchecked()), life(other.Token()) {}

    void Reset(T* target = nullptr) {
        ptr = target;
        life = target ? TokenOf(*target) : std::weak_ptr<const void>{};
    }

    T* Get() const { return ptr != nullptr && !life.expired() ? ptr : nullptr; }
    // Reading through an empty or dead handle is an error, never a null dereference.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* t = Get();
        if (t == nullptr) {
            ThrowUnsetReference(typeid(T));
        }
        return *t;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // For handle plumbing only: may point at freed memory.
    T* RawUnchecked() const { return ptr; }
    const std::weak_ptr<const void>& Token() const { return life; }

private:
    static std::weak_ptr<const void> TokenOf(const T& target) { return target.LifeToken(); }
    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace engine
