/*
 * Finds or creates one object's build progress, and repairs the optional dictionary by dropping
 * entries under None or unnamed types.
 */
#include "model/BuildData.h"

BuildObjectData& BuildData::GetObjectData(EObjectType type) {
    if (!buildDictionary) {
        buildDictionary.emplace();
    }
    return (*buildDictionary)[type];
}

void BuildData::Repair(RecordRepairs& repairs) {
    if (buildDictionary) {
        DropUnknownKeys(
            *buildDictionary, [](EObjectType t) { return t != EObjectType::None && IsNamedValue(t); },
            "buildDictionary", repairs);
    }
}
