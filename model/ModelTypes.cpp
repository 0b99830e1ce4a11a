/*
 * Hands the model's types to the framework in one call: first the player, scene and configuration
 * types as the game's own, then the asset classes. GameConfig is in both lists, being an asset
 * too.
 */
#include "model/ModelTypes.h"

#include "framework/GameTypeBinding.h"
#include "framework/SystemRegistry.h"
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
    Corvel::RegisterAssets<GameConfig, BuildConfig, EnergyConfig, ExchangeConfig, HelpersConfig,
                           MillUpgradesConfig, UpgradeConfig, ResourceConfig>();
}
