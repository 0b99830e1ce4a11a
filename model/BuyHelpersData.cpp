/*
 * Finds or creates a building's helper record; repair keeps just the keys Income1 to Income10, an
 * unbroken run from 100 to 109.
 */
#include "model/BuyHelpersData.h"

BuyHelper& BuyHelpersData::GetObjectData(EObjectType type) {
    if (!buyDictionary) {
        buyDictionary.emplace();
    }
    return (*buyDictionary)[type];
}

void BuyHelpersData::Repair(RecordRepairs& repairs) {
    if (buyDictionary) {
        DropUnknownKeys(
            *buyDictionary,
            [](EObjectType t) { return t >= EObjectType::Income1 && t <= EObjectType::Income10; },
            "buyDictionary", repairs);
    }
}
