#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::weak_ptr<const void> Transform::LifeToken() const {
    return owner->LifeToken();
}

// Children that are already stale are skipped together with everything below them. This works
// because Recompute refreshes the parent first, so a fresh transform never sits under a stale one.
void Transform::MarkStale() {
    worldStale = true;
    owner->scene()->TransformMoved(*owner);
    for (Transform* child : kids) {
        child->Changed();
    }
}

// The same arithmetic as walking up the chain on every read, done once.
void Transform::Recompute() const {
    if (parentPtr != nullptr) {
        worldPos = parentPtr->TransformPoint(localPos);
        worldRot = parentPtr->rotation() * localRot;
        worldScl = parentPtr->lossyScale() * localScl;
    } else {
        worldPos = localPos;
        worldRot = localRot;
        worldScl = localScl;
    }
    worldStale = false;
}

void Transform::SetPosition(const Vec3& p) {
    localPos = parentPtr != nullptr ? parentPtr->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRot = glm::normalize(parentPtr != nullptr ? glm::inverse(parentPtr->rotation()) * q : q);
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local =
        glm::translate(Mat4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(Mat4(1.0f), localScl);
    return parentPtr != nullptr ? parentPtr->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    const Vec3 local = localPos + localRot * (localScl * p);
    return parentPtr != nullptr ? parentPtr->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down: parent first, then offset, rotation and scale. With no
// parent or rotation, localPos.x 10 and scale 2, x 14 gives (14 - 10) / 2 = 2. An axis scaled to
// almost zero yields 0 instead of dividing by it.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    const Vec3 inParent = parentPtr != nullptr ? parentPtr->InverseTransformPoint(p) : p;
    const Vec3 unrotated = glm::inverse(localRot) * (inParent - localPos);
    auto safeDiv = [](float v, float s) { return std::abs(s) < 1e-8f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScl.x), safeDiv(unrotated.y, localScl.y),
            safeDiv(unrotated.z, localScl.z)};
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    localRot = glm::normalize(localRot * math::Euler(eulerDegrees));
    Changed();
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 dir = worldTarget - position();
    // A target at this very position gives no direction, so the rotation is left alone.
    if (glm::length(dir) > math::Epsilon) {
        SetRotation(math::LookRotation(dir, up));
    }
}

// A transform counts as its own child here, which lets SetParent refuse itself and its descendants
// with one test and so rule out cycles.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parentPtr) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

std::vector<Transform*>& Transform::SiblingList() const {
    return parentPtr != nullptr ? parentPtr->kids : owner->scene()->RootList();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentPtr || (newParent != nullptr && newParent->IsChildOf(*this))) {
        return;
    }
    // World placement must be read while the old parent is still linked.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner->activeInHierarchy();

    // The count of each ancestor includes this subtree. Moving one with 3 takes 3 from the old
    // chain and adds 3 to the new; ancestors on both chains end unchanged.
    const int registered = owner->registeredBelow;
    if (registered > 0) {
        for (Transform* t = parentPtr; t != nullptr; t = t->parentPtr) {
            t->owner->registeredBelow -= registered;
        }
        for (Transform* t = newParent; t != nullptr; t = t->parentPtr) {
            t->owner->registeredBelow += registered;
        }
        owner->scene()->RegistryOrderChanged(*owner);
    }
    // SiblingList() follows parentPtr, so removal has to come before the relink and push_back
    // after it. The transform lands last among its new siblings.
    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parentPtr = newParent;
    SiblingList().push_back(this);
    Changed();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale is a componentwise product, so world 6 under parent 2 gives local 3. Where
        // the parent's axis is almost zero, the world value itself becomes the local one.
        const Vec3 parentScale = parentPtr != nullptr ? parentPtr->lossyScale() : Vec3(1);
        auto safeDiv = [](float v, float s) { return std::abs(s) < 1e-8f ? v : v / s; };
        localScl = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                    safeDiv(worldScale.z, parentScale.z)};
        Changed();
    }
    owner->scene()->OnHierarchyChanged(*owner, wasActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    owner->scene()->RegistryOrderChanged(*owner);
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, when the list is one shorter: A in [A, B, C] sent to 2, or to 9,
    // gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Takes one name per round: "a/b" finds "a", then "b" below it. The first sibling with a matching
// name is followed, without going back to later namesakes. An empty path returns this transform, a
// missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->kids) {
            if (child->owner->name == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
