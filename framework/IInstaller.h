#pragma once
// A start-up step the bootstrap runs once, in ascending Order.
namespace Corvel {

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process() = 0;
};

} // namespace Corvel
