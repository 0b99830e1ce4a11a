#include "model/ModelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/GameTypeBinding.h"
#include "model/BuildConfig.h"
#include "model/EnergyConfig.h"
#include "model/ExchangeConfig.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/HelpersConfig.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "model/UpgradeConfig.h"

void RegisterModelTypes() {
    Corvel::BindGameTypes<PlayerData, GameData, GameConfig>();
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterAsset<GameConfig>("GameConfig");
    registry.RegisterAsset<BuildConfig>("BuildConfig");
    registry.RegisterAsset<EnergyConfig>("EnergyConfig");
    registry.RegisterAsset<ExchangeConfig>("ExchangeConfig");
    registry.RegisterAsset<HelpersConfig>("HelpersConfig");
    registry.RegisterAsset<MillUpgradesConfig>("MillUpgradesConfig");
    registry.RegisterAsset<UpgradeConfig>("UpgradeConfig");
    registry.RegisterAsset<ResourceConfig>("ResourceConfig");
}
