#pragma once
namespace Corvel {

class IUIScreen {
public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace Corvel
