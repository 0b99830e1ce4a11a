#pragma once
// The bounds a saved progress record is repaired against, from the content
// the game runs: every mission list, upgrade curve and build price loaded.
#include "model/RecordLimits.h"

namespace engine {
class Content;
}

// The largest value any loaded configuration allows, per field and key.
RecordLimits SavedRecordLimits(engine::Content& content);
