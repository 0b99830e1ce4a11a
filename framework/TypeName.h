#pragma once
// The framework names classes as the engine does.
#include "engine/core/TypeName.h"

namespace Corvel {
using engine::ClassName;
} // namespace Corvel
