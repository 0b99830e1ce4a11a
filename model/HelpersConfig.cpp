/*
 * Finds the helper price for an income building; resourceType is written only on a match, since a
 * miss throws.
 */
#include "model/HelpersConfig.h"

#include "model/ConfigMath.h"

int HelpersConfig::GetPrice(EObjectType type, EResourceType& resourceType) const {
    for (const HelperPrice& entry : prices) {
        if (entry.objectType == type) {
            resourceType = entry.resourceType;
            return entry.price;
        }
    }
    config_math::MissingEntry(id, "income building " + EnumName(type));
}
