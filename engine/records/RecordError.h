#pragma once
#include <stdexcept>

namespace engine {

// A record (Base64 text or binary archive) that cannot be decoded: damaged,
// truncated, or not a record of the asked type. The message gives the reason.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
