#pragma once
// The framework's development log; release builds discard it.
#include <string_view>

namespace Corvel {

struct LogExtensions {
    static void Log(std::string_view message);
};

} // namespace Corvel
