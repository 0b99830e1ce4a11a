#pragma once
// The game's sound: requests made during a frame are settled once per frame,
// after the camera has moved, into voices of a mixer. The service decides
// every voice itself (which slot, which voice is stolen, how loud and where),
// so a headless run, with no device, records exactly what a desktop run
// would play. Without a device nothing is synthesized or mixed.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/VoiceCommand.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Mixer;

// What the service did with the requests it got, for dumps and tests.
struct AudioRecord {
    std::map<std::string, int, std::less<>> played; // voices started, per cue
    int dropped = 0;                                // no voice free and none could be stolen
    int stolen = 0;                                 // a playing voice gave way to a new one
    int muted = 0;                                  // asked while the sound was off
    int inaudible = 0;                              // too far from the listener to be heard
    int unknown = 0;                                // no cue of that name
};

class AudioService : public Service {
public:
    explicit AudioService(World& w);
    ~AudioService() override;

    // After the camera has been placed.
    int Order() const override { return 100; }
    void LateStep() override;
    void SceneUnloading() override;
    void PausedChanged(bool paused) override { SetPaused(paused); }

    VoiceId Play(std::string_view cue, float volume = 1);
    VoiceId PlayAt(std::string_view cue, Vec3 position, float volume = 1);
    // Before the frame settles: never starts. Sounding: fades out at once.
    void StopVoice(VoiceId id);

    // A looping cue that sounds until stopped (and again after a mute).
    LoopId StartLoop(std::string_view cue, std::optional<Vec3> position, float volume = 1);
    void StopLoop(LoopId id);

    // The player's sound switch and the command line's --mute: either one silences everything at once.
    void SetSoundOn(bool on) { soundOn = on; }
    void SetForcedMute(bool mute) { forcedMute = mute; }
    bool IsMuted() const { return forcedMute || !soundOn; }
    // 0..1, applied to everything.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }
    // 0..1, applied to the cues of one bus (effects, ambience, interface, music).
    void SetBusVolume(SoundBus bus, float volume);
    float BusVolume(SoundBus bus) const { return busVolume[size_t(bus)]; }

    // While any holder keeps it (a modal window, the mission banner), the
    // effects, the ambience and the music dip under the interface's sounds.
    void SetDucked(std::string_view holder, bool on);
    // A dip for a while (unscaled seconds), renewed by a later call.
    void DuckFor(std::string_view holder, float seconds);
    bool IsDucked() const;
    static constexpr float DuckGain = 0.4f; // about -8 dB

    // The game is paused in the background: the sound fades out at once (no
    // frame may come to settle it), and back in on return.
    void SetPaused(bool paused);

    // Desktop: opens the device and synthesizes every cue for it. Without a
    // device (or when it fails to open: one log line) the game runs silent.
    bool AttachDevice(std::unique_ptr<AudioDevice> device);
    // Closes the device (before the platform layer shuts down); the game runs on silent.
    void DetachDevice();
    bool HasDevice() const { return mixer != nullptr; }
    bool DeviceLost() const { return device && device->Lost(); }
    // Another device in place of the one there is (or of none): the beds go on
    // from their start on it; one-shots under way are not carried over.
    bool ReopenDevice(std::unique_ptr<AudioDevice> next);

    // The cue every button press plays (named by the bank).
    void PlayButton();

    // Voices of one-shot cues sounding now.
    int ActiveVoices() const;
    const AudioRecord& Record() const { return record; }
    nlohmann::json Dump() const;

private:
    struct Request {
        uint64_t id = 0;
        std::string cue;
        float volume = 1;
        std::optional<Vec3> position;
    };
    struct Slot {
        uint64_t id = 0;
        int cue = -1;
        double start = 0, end = 0; // unscaled seconds
        float gain = 0;
        uint64_t frame = 0;
    };
    struct Loop {
        uint32_t id = 0;
        int cue = -1;
        std::optional<Vec3> position;
        float volume = 1;
        int slot = -1; // mixer slot while sounding
        float sentGain = -1, sentPan = 0;
    };

    void LoadBank();
    int CueIndex(std::string_view name);
    // Gain and pan of a sound at position (the listener's own when empty).
    void Place(const SoundCue& cue, const std::optional<Vec3>& position, float& gain, float& pan) const;
    void UpdateListener();
    void StartOneShot(const Request& request, double now);
    int PickSlot(int cue, const SoundCue& def, double now);
    void SettleLoops();
    void Send(const VoiceCommand& command);
    void SettleGains();
    float NextJitter();

    bool bankLoaded = false;
    std::vector<const SoundCue*> cues;
    std::map<std::string, int, std::less<>> cueByName;
    std::set<std::string, std::less<>> warned;
    std::string buttonCue;
    int voiceCap = 12;

    std::vector<Request> pending;
    std::vector<Slot> slots;
    std::vector<Loop> loops;
    uint32_t nextLoopId = 1;
    uint64_t nextVoiceId = 1;
    AudioRecord record;
    struct Streak {
        double last = -1e9;
        int steps = 0;
    };
    std::map<int, Streak> streaks; // by cue
    uint64_t jitterState = 0x9e3779b97f4a7c15ull;

    Vec3 listener{0};
    Vec3 listenerRight{1, 0, 0};
    Ref<Camera> camera;

    bool soundOn = true;
    bool forcedMute = false;
    bool wasMuted = false;
    float masterVolume = 1;
    float sentMaster = -1;
    bool pausedInBackground = false;
    float busVolume[SoundBusCount] = {1, 1, 1, 1};
    float sentBus[SoundBusCount] = {-1, -1, -1, -1};
    std::map<std::string, double, std::less<>> duckHolders; // until when, unscaled seconds
    bool sentDucked = false;

    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioDevice> device;
};

} // namespace engine
