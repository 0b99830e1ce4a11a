#include "model/BuildData.h"

BuildObjectData& BuildData::GetObjectData(EObjectType type) {
    if (!buildDictionary) {
        buildDictionary.emplace();
    }
    return (*buildDictionary)[type];
}
