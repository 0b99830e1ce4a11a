#include "progression/ProgressionTypes.h"

// Mission reports are plain static operations; the mission chain, arrows and
// upgrades register their types here as they arrive.
void RegisterProgressionTypes() {}
