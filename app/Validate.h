#pragma once
// millstead validate: every content file read and checked, nothing run.
#include "app/Options.h"

#include <ostream>

namespace app {

// Lists every fault on `err` (file, JSON pointer, reason) and returns 3 if there is any, else 0.
int RunValidate(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
