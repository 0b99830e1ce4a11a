#pragma once
// The stand-still mechanism of every pad: the system hears the player's zone
// triggers, finds the pad entered, asks whether it may fill, fills the pad's
// ring and acts when it is full; leaving cancels the fill. A system says only
// what differs: which ring, the check before the fill, what a full ring does.
#include "construction/FillZoneExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/CollisionListener.h"

#include <string>

namespace Corvel {
class GameData;
} // namespace Corvel

class ZoneFillerComponent;

// The collision listener of the registry's player.
Corvel::CollisionListener& PlayerZoneListener(const Corvel::GameData& game);

template <class Pad, class Base> class PadSystem : public Base {
protected:
    // From OnInit, before anything else.
    void SubscribeZones() {
        Corvel::CollisionListener& listener = PlayerZoneListener(*this->game);
        listener.SubscribeTriggerEnter(*this, &PadSystem::EnterZone);
        listener.SubscribeTriggerExit(*this, &PadSystem::ExitZone);
    }

    virtual ZoneFillerComponent& FillerOf(Pad& pad) = 0;
    // Entering starts the fill only when this holds.
    virtual bool CanFill(Pad& pad) = 0;
    // The ring is full and the pad still exists.
    virtual void Filled(Pad& pad) = 0;
    // Leaving has cancelled the fill.
    virtual void Left(Pad& /*pad*/) {}
    // Why entering did not start the fill, said on the pad; empty says nothing.
    virtual std::string Missing(Pad& /*pad*/) { return {}; }
    virtual float FillSeconds() const { return 1.0f; }

private:
    void EnterZone(engine::Transform& other) {
        Pad* pad = other.gameObject().GetComponent<Pad>();
        if (pad == nullptr) {
            return;
        }
        if (!CanFill(*pad)) {
            FillZoneExtension::ShowHint(FillerOf(*pad), Missing(*pad));
            return;
        }
        engine::Ref<PadSystem> self(*this);
        engine::Ref<Pad> entered(*pad);
        FillZoneExtension::EnterFillZone(
            FillerOf(*pad),
            [self, entered] {
                PadSystem* live = self.Get();
                Pad* livePad = entered.Get();
                if (live != nullptr && livePad != nullptr) {
                    live->Filled(*livePad);
                }
            },
            FillSeconds());
    }

    void ExitZone(engine::Transform& other) {
        if (Pad* pad = other.gameObject().GetComponent<Pad>()) {
            FillZoneExtension::ExitFillZone(FillerOf(*pad));
            Left(*pad);
        }
    }
};
