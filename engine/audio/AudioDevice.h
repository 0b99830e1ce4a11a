#pragma once
// Where mixed sound goes: the desktop's sound card. The engine itself never
// opens one, so headless runs and tests stay silent and deterministic.
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device: the sample rate it runs at, or 0 with the reason in whyNot.
    virtual int Open(std::string& whyNot) = 0;
    // Starts pulling frames from the mixer on the device's own thread. The
    // mixer outlives the device's use of it (the device is closed first).
    virtual void Start(Mixer& mixer) = 0;
    // One line for the log: driver, rate, channels.
    virtual std::string Describe() const = 0;
    // The device went away under the game (unplugged, or its server stopped).
    virtual bool Lost() const { return false; }
};

} // namespace engine
