#include "model/BuyHelpersData.h"

BuyHelper& BuyHelpersData::GetObjectData(EObjectType type) {
    if (!buyDictionary) {
        buyDictionary.emplace();
    }
    return (*buyDictionary)[type];
}
