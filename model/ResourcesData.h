#pragma once
// The player's resource amounts, one counter per resource type.
#include "engine/records/RecordVersion.h"
#include "model/GameEnums.h"
#include "model/RecordRepair.h"

#include <cereal/cereal.hpp>
#include <map>
#include <optional>

class Resource {
public:
    static constexpr int MaxAmount = 9'999'999;

    Resource() = default;
    explicit Resource(EResourceType type) : type(type) {}

    int Res() const { return res; }
    // Clamps into 0..MaxAmount and signals when the requested value differs
    // from the held one, even when the clamp leaves the amount unchanged.
    void SetRes(int value);
    EResourceType Type() const { return type; }
    // A saved record counts what is on its way, so a game closed before the
    // icons land keeps the gain.
    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<Resource>(version, "Resource");
        if constexpr (Archive::is_saving::value) {
            int saved = SavedAmount();
            archive(saved);
        } else {
            archive(res);
        }
        archive(type);
    }

private:
    friend class ResourcesData;
    int SavedAmount() const;
    int res = 0;
    int incoming = 0; // never saved on its own
    EResourceType type = EResourceType::Money;
};

class ResourcesData {
public:
    // Creates the entry (amount 0) on first access.
    Resource& GetRes(EResourceType type);

    // The ledger: every payment and every gain goes through these two, so the
    // counters follow one overflow rule. Both write through the counter's
    // setter, which clamps and signals.
    bool CanPay(EResourceType type, int amount) { return GetRes(type).Res() >= amount; }
    // Takes `amount` when the counter holds it; otherwise changes nothing and
    // reports false. A negative amount is never paid.
    bool TryPay(EResourceType type, int amount);
    // Adds `amount`, summed wide so a huge gain saturates at the ceiling
    // instead of wrapping; a gain the ceiling swallows still signals.
    void Credit(EResourceType type, long long amount);
    // A gain shown on screen before it counts: the saved record holds it at
    // once, the counter when ArriveCredit is called with the same amount.
    void PromiseCredit(EResourceType type, int amount);
    void ArriveCredit(EResourceType type, int amount);

    // The stored entries; absent in records written before the dictionary existed.
    const std::optional<std::map<EResourceType, Resource>>& Entries() const { return resourcesDict; }

    // Unknown resource keys are dropped; an entry's own type follows its key;
    // amounts are clamped into 0..MaxAmount.
    void Repair(RecordRepairs& repairs);

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<ResourcesData>(version, "ResourcesData");
        archive(resourcesDict);
    }

private:
    std::optional<std::map<EResourceType, Resource>> resourcesDict = std::map<EResourceType, Resource>{};
};

CEREAL_CLASS_VERSION(Resource, 1);
CEREAL_CLASS_VERSION(ResourcesData, 1);
