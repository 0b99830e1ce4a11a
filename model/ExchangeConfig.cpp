/*
 * Looks up a resource's exchange value; the first matching entry wins, and a miss throws.
 */
#include "model/ExchangeConfig.h"

#include "model/ConfigMath.h"

int ExchangeConfig::GetExchange(EResourceType type) const {
    for (const Exchange& entry : exchanges) {
        if (entry.resourceType == type) {
            return entry.exchange;
        }
    }
    config_math::MissingEntry(id, "resource " + EnumName(type));
}
