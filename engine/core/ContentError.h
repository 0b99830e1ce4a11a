#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A content file that cannot be used: names the file, the JSON pointer and the reason.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string reason)
        : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason),
          filePath(std::move(file)), jsonPointer(std::move(pointer)), why(std::move(reason)) {}
    const std::string& file() const { return filePath; }
    const std::string& pointer() const { return jsonPointer; }
    const std::string& reason() const { return why; }

private:
    std::string filePath, jsonPointer, why;
};

} // namespace engine
