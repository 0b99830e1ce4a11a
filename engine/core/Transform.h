#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, children in sibling order. The world position, rotation and
// scale are kept until this transform or one above it changes.
#include "engine/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }
    std::weak_ptr<const void> LifeToken() const;

    Vec3 localPosition() const { return localPos; }
    Quat localRotation() const { return localRot; }
    Vec3 localScale() const { return localScl; }
    void SetLocalPosition(const Vec3& p) {
        localPos = p;
        Changed();
    }
    void SetLocalRotation(const Quat& q) {
        localRot = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const Vec3& s) {
        localScl = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRot); }
    void SetLocalEulerAngles(const Vec3& degrees) {
        localRot = math::Euler(degrees);
        Changed();
    }

    Vec3 position() const {
        Refresh();
        return worldPos;
    }
    Quat rotation() const {
        Refresh();
        return worldRot;
    }
    Vec3 lossyScale() const {
        Refresh();
        return worldScl;
    }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }

    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;

    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vec3& eulerDegrees); // about local axes
    void LookAt(const Vec3& worldTarget, const Vec3& up = math::Up);

    Transform* parent() const { return parentPtr; }
    // Re-parent; with worldPositionStays the world placement is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    Transform* GetChild(size_t index) const { return kids.at(index); }
    const std::vector<Transform*>& children() const { return kids; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }
    // A direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;

private:
    friend class Scene;
    std::vector<Transform*>& SiblingList() const;
    // This placement and every one below it must be worked out again.
    void Changed() {
        if (!worldStale) {
            MarkStale();
        }
    }
    void MarkStale();
    void Refresh() const {
        if (worldStale) {
            Recompute();
        }
    }
    void Recompute() const;

    GameObject* owner;
    Transform* parentPtr = nullptr;
    std::vector<Transform*> kids;
    Vec3 localPos{0};
    Quat localRot = math::Identity;
    Vec3 localScl{1};
    // A stale transform's children are stale too, so marking stops at the first stale one.
    mutable bool worldStale = true;
    mutable Vec3 worldPos{0};
    mutable Quat worldRot = math::Identity;
    mutable Vec3 worldScl{1};
};

} // namespace engine
