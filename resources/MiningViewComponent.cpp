#include "resources/MiningViewComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <stdexcept>

void MiningViewComponent::GatherMeshes() {
    gathered = true;
    engine::Transform& root =
        engine::Required(model, "MiningViewComponent '" + gameObject().name + "' model");
    std::vector<engine::MeshRenderer*> found =
        root.gameObject().GetComponentsInChildren<engine::MeshRenderer>();
    // Sibling indices count within one parent, so meshes under different parents can tie; a stable
    // sort keeps those in the order found.
    std::stable_sort(found.begin(), found.end(), [](engine::MeshRenderer* a, engine::MeshRenderer* b) {
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
    _meshes.assign(found.begin(), found.end());
}

void MiningViewComponent::SetBlocking(bool on) const {
    if (engine::Collider* body = obstacle.Get()) {
        body->SetEnabled(on);
    }
}

void MiningViewComponent::SetView(int hitsCurrent, int allHits, bool needAnim) {
    if (!gathered) {
        GatherMeshes();
    }
    engine::TweenService& tweens = engine::Tweens();
    engine::Transform& root = *model;
    if (hitsCurrent == allHits) {
        for (const auto& chunk : _meshes) {
            if (engine::MeshRenderer* live = chunk.Get()) {
                tweens.Scale(live->transform(), 1.0f, 0);
            }
        }
        if (needAnim) {
            engine::TweenSequence pop = tweens.Sequence();
            pop.Append(tweens.Scale(root, 1.0f, 0.4f));
            pop.Append(tweens.PunchScale(root, engine::Vec3{0.2f}, 0.2f, 10, 1));
        } else {
            root.SetLocalScale(engine::Vec3{1});
        }
        _index = static_cast<int>(_meshes.size());
        SetBlocking(true);
        return;
    }
    if (engine::ParticleEffect* burst = effect.Get()) {
        burst->Play();
    }
    // More hits than chunks is a content error; the extra hits show nothing.
    if (_index <= 0) {
        return;
    }
    if (engine::MeshRenderer* chunk = _meshes[static_cast<size_t>(_index - 1)].Get()) {
        tweens.Scale(chunk->transform(), 0.0f, 0);
    }
    if (_index == 1) {
        tweens.Scale(root, 0.0f, 0);
        SetBlocking(false);
    }
    _index -= 1;
}
