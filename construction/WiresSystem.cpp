/*
 * Turns wire signals into wire states and generator work. OnInit subscribes to two signals and
 * then sets the starting picture; both handlers lead to SetWires, which updates the live wires of
 * one type. While player->wiresTutor is set, the ordinary signal is ignored and the tutorial
 * signal alone changes wires.
 */
#include "construction/WiresSystem.h"

#include "construction/GeneratorComponent.h"
#include "construction/WireComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"

void WiresSystem::OnInit() {
    // The listeners hold a Ref, so a signal raised after this system is gone does nothing.
    engine::Ref<WiresSystem> self(this);
    engine::SignalHub::Get<ActivateWireSignal>().AddListener([self](EObjectType type, bool connected) {
        if (WiresSystem* live = self.Get()) {
            live->ActivateWire(type, connected);
        }
    });
    engine::SignalHub::Get<::ActivateTutorWire>().AddListener(
        [self](EObjectType type, bool connected, bool withGenerator) {
            if (WiresSystem* live = self.Get()) {
                live->ActivateTutorWire(type, connected, withGenerator);
            }
        });
    CheckWires();
}

// Hides the wires of the types that live generators list; a type no generator lists is left as it
// is. The tutorial's gray Income1 wires are shown last, or the hiding could undo them.
void WiresSystem::CheckWires() {
    for (const auto& ref : game->generatorComponents) {
        if (const GeneratorComponent* generator = ref.Get()) {
            for (EObjectType type : generator->Types()) {
                SetWires(type, false, false);
            }
        }
    }
    if (player->wiresTutor) {
        ActivateTutorWire(EObjectType::Income1, false, false);
    }
}

void WiresSystem::ActivateWire(EObjectType type, bool connected) {
    if (player->wiresTutor) {
        return;
    }
    // A type no hub lists still shows its wires; it just lights no hub.
    if (GeneratorComponent* generator = FirstGenerator(type); generator != nullptr && connected) {
        generator->Work();
    }
    SetWires(type, true, connected);
}

// Unlike in ActivateWire, the generator's work depends on withGenerator alone, so it can start
// while the wires stay gray.
void WiresSystem::ActivateTutorWire(EObjectType type, bool connected, bool withGenerator) {
    if (withGenerator) {
        if (GeneratorComponent* generator = FirstGenerator(type)) {
            generator->Work();
        }
    }
    SetWires(type, true, connected);
}

void WiresSystem::SetWires(EObjectType type, bool active, bool connected) {
    const WireComponent* lights = nullptr;
    for (const auto& ref : game->wireComponents) {
        if (WireComponent* wire = ref.Get(); wire != nullptr && wire->ObjectType == type) {
            // Must be tested before WireStatus changes Lit: only a wire going from unlit to lit
            // counts, so repeating a connected status makes no sound.
            if (active && connected && !wire->Lit() && lights == nullptr) {
                lights = wire;
            }
            wire->WireStatus(active, connected);
        }
    }
    // One sound for a building's wires lighting up, not one per wire.
    if (lights != nullptr) {
        engine::PlaySoundAt("energy.flow", lights->transform().position());
    }
}

GeneratorComponent* WiresSystem::FirstGenerator(EObjectType type) const {
    for (const auto& ref : game->generatorComponents) {
        if (GeneratorComponent* generator = ref.Get(); generator != nullptr && generator->Contains(type)) {
            return generator;
        }
    }
    return nullptr;
}
