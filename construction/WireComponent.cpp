/*
 * Switches a wire between hidden, gray and lit by toggling its object, swapping the material on
 * its meshes and starting or stopping its effects. Prepare gathers those meshes and effects once,
 * from whichever of Start and WireStatus runs first. Later statuses work on the stored lists, so
 * children added afterwards are not touched.
 */
#include "construction/WireComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"

void WireComponent::Start() {
    Prepare();
}

void WireComponent::Prepare() {
    if (prepared) {
        return;
    }
    prepared = true;
    for (engine::ParticleEffect* effect :
         gameObject().GetComponentsInChildren<engine::ParticleEffect>(true)) {
        effect->transform().SetLocalPosition(engine::Vec3{0});
        effect->gameObject().SetActive(false);
        _effects.emplace_back(effect);
    }
    for (engine::MeshRenderer* mesh : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        _meshes.emplace_back(mesh);
    }
}

void WireComponent::WireStatus(bool active, bool connected) {
    // A status may arrive before the wire's first frame; prepare now so the
    // later first frame does not undo it.
    Prepare();
    // Needs both flags: a hidden wire is not lit even when connected is true, although its meshes
    // still take ActiveMat.
    lit = active && connected;
    gameObject().SetActive(active);
    for (const auto& ref : _meshes) {
        if (engine::MeshRenderer* mesh = ref.Get()) {
            mesh->sharedMaterial = connected ? ActiveMat : GrayMat;
            mesh->ResetMaterial();
        }
    }
    for (const auto& ref : _effects) {
        if (engine::ParticleEffect* effect = ref.Get()) {
            effect->gameObject().SetActive(connected);
            if (connected) {
                effect->Play();
            } else {
                effect->Stop();
            }
        }
    }
}
