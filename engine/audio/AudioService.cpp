#include "engine/audio/AudioService.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/Synth.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Loops (ambient beds) have voices of their own, never stolen by one-shots.
constexpr int LoopSlots = 16;

// Turns semitones into a pitch ratio: 12 gives 2, 0 gives 1, -12 gives 0.5.
float Semitones(float steps) {
    return std::pow(2.0f, steps / 12.0f);
}

} // namespace

AudioService::AudioService(World& w) : Service(w) {}

// Defined here because the header only forward-declares Mixer, and destroying the unique_ptr needs
// the full type.
AudioService::~AudioService() {
    DetachDevice();
}

void AudioService::LoadBank() {
    if (bankLoaded) {
        return;
    }
    bankLoaded = true;
    const auto banks = world.content().AssetsOfType<SoundBank>();
    for (const SoundBank* bank : banks) {
        // Only the first bank sets the voice cap and the button cue; later banks just add cues.
        if (bank == banks.front()) {
            voiceCap = std::max(1, bank->voiceCap);
            buttonCue = bank->buttonCue;
        }
        for (const SoundCue& cue : bank->cues) {
            // The first cue of a name wins. A duplicate is skipped in both containers, so the
            // stored index keeps matching the cue's place in cues.
            if (cueByName.emplace(cue.name, static_cast<int>(cues.size())).second) {
                cues.push_back(&cue);
            }
        }
    }
    slots.assign(static_cast<size_t>(voiceCap), Slot{});
}

int AudioService::CueIndex(std::string_view name) {
    LoadBank();
    if (auto it = cueByName.find(name); it != cueByName.end()) {
        return it->second;
    }
    // Counted on every request, but logged once per name, so a cue asked for each frame cannot
    // flood the log.
    ++record.unknown;
    if (warned.emplace(name).second) {
        Log::Warning("audio: no cue \"" + std::string(name) + "\" in the sound bank");
    }
    return -1;
}

VoiceId AudioService::Play(std::string_view cue, float volume) {
    // The id is handed out before anything is decided, so the caller gets one even if LateStep
    // later drops the request.
    pending.push_back({nextVoiceId, std::string(cue), volume, std::nullopt});
    return {nextVoiceId++};
}

VoiceId AudioService::PlayAt(std::string_view cue, Vec3 position, float volume) {
    pending.push_back({nextVoiceId, std::string(cue), volume, position});
    return {nextVoiceId++};
}

void AudioService::StopVoice(VoiceId id) {
    std::erase_if(pending, [id](const Request& r) { return r.id == id.value; });
    const double now = world.time().unscaledTime;
    for (size_t i = 0; i < slots.size(); ++i) {
        // A finished slot keeps its old id until it is reused; the end test avoids sending a Stop
        // for a voice that has already run out.
        if (slots[i].id == id.value && slots[i].end > now) {
            Send({VoiceCommand::Kind::Stop, int(i)});
            slots[i] = Slot{};
        }
    }
}

void AudioService::PlayButton() {
    LoadBank();
    if (!buttonCue.empty()) {
        Play(buttonCue);
    }
}

LoopId AudioService::StartLoop(std::string_view cue, std::optional<Vec3> position, float volume) {
    const int index = CueIndex(cue);
    if (index < 0) {
        return {};
    }
    // Only registered here. The slot stays -1 until SettleLoops gives it a voice, so a loop asked
    // for while muted begins on unmute.
    loops.push_back({nextLoopId++, index, position, volume});
    return {loops.back().id};
}

void AudioService::StopLoop(LoopId id) {
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        if (it->id == id.value) {
            if (it->slot >= 0) {
                Send({VoiceCommand::Kind::Stop, it->slot});
            }
            loops.erase(it);
            return;
        }
    }
}

namespace {
float UnitVolume(float volume) {
    return std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
}

// How long gain changes take: a dip sets in quickly and lets go slowly, a
// pause fades out over a breath, a slider follows the finger.
constexpr float DuckAttack = 0.15f, DuckRelease = 0.6f, PauseFade = 0.3f, SliderGlide = 0.05f;
} // namespace

void AudioService::SetMasterVolume(float volume) {
    masterVolume = UnitVolume(volume);
}

void AudioService::SetBusVolume(SoundBus bus, float volume) {
    busVolume[size_t(bus)] = UnitVolume(volume);
}

void AudioService::SetDucked(std::string_view holder, bool on) {
    if (on) {
        duckHolders[std::string(holder)] = std::numeric_limits<double>::infinity();
    } else if (auto it = duckHolders.find(holder); it != duckHolders.end()) {
        duckHolders.erase(it);
    }
}

void AudioService::DuckFor(std::string_view holder, float seconds) {
    duckHolders[std::string(holder)] = world.time().unscaledTime + double(seconds);
}

bool AudioService::IsDucked() const {
    const double now = world.time().unscaledTime;
    return std::any_of(duckHolders.begin(), duckHolders.end(),
                       [now](const auto& h) { return h.second > now; });
}

void AudioService::SetPaused(bool paused) {
    pausedInBackground = paused;
    SettleGains();
}

void AudioService::SettleGains() {
    std::erase_if(duckHolders, [now = world.time().unscaledTime](const auto& h) { return h.second <= now; });
    const bool pausing = pausedInBackground;
    const float master = pausing ? 0.0f : masterVolume;
    if (master != sentMaster) {
        const bool fade = pausing || sentMaster == 0.0f;
        Send({.kind = VoiceCommand::Kind::Master, .gain = master, .glide = fade ? PauseFade : SliderGlide});
        sentMaster = master;
    }
    const bool ducked = IsDucked();
    const bool duckChanged = ducked != sentDucked;
    sentDucked = ducked;
    for (int b = 0; b < SoundBusCount; ++b) {
        const bool dips = SoundBus(b) != SoundBus::Interface;
        const float gain = busVolume[b] * (ducked && dips ? DuckGain : 1.0f);
        if (gain != sentBus[b]) {
            const float glide = duckChanged && dips ? (ducked ? DuckAttack : DuckRelease) : SliderGlide;
            Send({.kind = VoiceCommand::Kind::Bus, .slot = b, .gain = gain, .glide = glide});
            sentBus[b] = gain;
        }
    }
}

void AudioService::Send(const VoiceCommand& command) {
    if (mixer) {
        mixer->Send(command);
    }
}

float AudioService::NextJitter() { // -1..1, its own sequence: sound never moves the game's random source
    // A xorshift step: the state must never be zero, or it would stay zero for good.
    jitterState ^= jitterState << 13;
    jitterState ^= jitterState >> 7;
    jitterState ^= jitterState << 17;
    // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and taking 1 away gives -1 up to just
    // under 1.
    return float(jitterState >> 40) / float(1 << 23) - 1.0f;
}

void AudioService::UpdateListener() {
    if (CameraBrain* brain = world.FindService<CameraBrain>()) {
        if (VirtualCamera* live = brain->Live()) {
            // The listener stands at what the live camera looks at, else at what it follows, else
            // at the camera itself. With no live camera it keeps its last place.
            if (Transform* target = live->lookAt.Get() ? live->lookAt.Get() : live->follow.Get()) {
                listener = target->position();
            } else {
                listener = live->transform().position();
            }
        }
    }
    if (camera.Get() == nullptr) {
        camera.Reset(Camera::main());
    }
    if (Camera* main = camera.Get()) {
        listenerRight = main->transform().right();
    }
}

// Scales the gain passed in rather than setting it, so callers put the requested volume there
// first. A sound without a position keeps that gain and sits in the centre.
void AudioService::Place(const SoundCue& cue, const std::optional<Vec3>& position, float& gain,
                         float& pan) const {
    pan = 0;
    if (!position) {
        return;
    }
    const Vec3 offset = *position - listener;
    const float distance = glm::length(offset);
    if (distance > cue.near) {
        // Full gain up to near, silent from far on, squared in between: with near 2 and far 10, a
        // distance of 6 gives fade 0.5 and a quarter of the gain.
        const float fade = std::clamp(1 - (distance - cue.near) / (cue.far - cue.near), 0.0f, 1.0f);
        gain *= fade * fade;
    }
    // Very close by, the direction means little, so the pan stays centred; this also keeps the
    // division below away from zero.
    if (distance > 0.5f) {
        // Never all the way to one side: a sound beside the player is still heard by both ears.
        pan = 0.8f * std::clamp(glm::dot(offset / distance, listenerRight), -1.0f, 1.0f);
    }
}

// Returns the slot to use, or -1 when the request must be dropped. It tries the cue's own limit,
// then a free slot, then stealing.
int AudioService::PickSlot(int cue, const SoundCue& def, double now) {
    const uint64_t frame = world.time().frameCount;
    // A cue with its own limit takes over its oldest voice.
    if (def.maxVoices > 0) {
        int same = 0, oldest = -1;
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            if (s.cue == cue && s.end > now) {
                ++same;
                // Voices started this frame count towards the limit but cannot be replaced. If all
                // of them are that new, oldest stays -1 and the request is dropped even when other
                // slots are free.
                if (s.frame != frame && (oldest < 0 || s.start < slots[size_t(oldest)].start)) {
                    oldest = int(i);
                }
            }
        }
        if (same >= def.maxVoices) {
            if (oldest >= 0) {
                ++record.stolen;
            }
            return oldest;
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].end <= now) {
            return int(i);
        }
    }
    // All busy: the voice with the least left to give, fading ones and quiet
    // ones first. Voices started this frame are kept, so a burst cannot churn.
    int victim = -1;
    float least = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (s.frame == frame) {
            continue;
        }
        const double length = std::max(1e-6, s.end - s.start);
        // Gain times the share of the voice still to come: gain 0.8 with half left scores 0.4, so
        // a fresh voice at gain 0.3 is taken before it.
        const float left = s.gain * float(std::clamp((s.end - now) / length, 0.0, 1.0));
        if (victim < 0 || left < least) {
            victim = int(i);
            least = left;
        }
    }
    if (victim >= 0) {
        ++record.stolen;
    }
    return victim;
}

void AudioService::StartOneShot(const Request& request, double now) {
    const int index = CueIndex(request.cue);
    if (index < 0) {
        return;
    }
    const SoundCue& def = *cues[size_t(index)];
    float gain = std::max(0.0f, request.volume);
    float pan = 0;
    Place(def, request.position, gain, pan);
    if (gain < 0.001f) {
        ++record.inaudible;
        return;
    }
    float pitch = def.pitchJitter > 0 ? Semitones(def.pitchJitter * NextJitter()) : 1;
    if (def.streakWindow > 0) {
        Streak& streak = streaks[index];
        streak.steps = now - streak.last <= def.streakWindow ? std::min(streak.steps + 1, def.streakMax) : 0;
        streak.last = now;
        pitch *= Semitones(def.streakStep * float(streak.steps));
    }
    const int slot = PickSlot(index, def, now);
    if (slot < 0) {
        ++record.dropped;
        return;
    }
    const double length = CueLength(def) / pitch;
    slots[size_t(slot)] = {request.id, index, now, now + length, gain, world.time().frameCount};
    ++record.played[def.name];
    Send({VoiceCommand::Kind::Start, slot, index, gain, pan, pitch, false, int(def.bus)});
}

void AudioService::SettleLoops() {
    for (Loop& loop : loops) {
        const SoundCue& def = *cues[size_t(loop.cue)];
        float gain = loop.volume, pan = 0;
        Place(def, loop.position, gain, pan);
        if (loop.slot < 0) {
            // A loop takes the first loop voice no other loop holds.
            for (int s = voiceCap; s < voiceCap + LoopSlots && loop.slot < 0; ++s) {
                if (std::none_of(loops.begin(), loops.end(), [s](const Loop& l) { return l.slot == s; })) {
                    loop.slot = s;
                }
            }
            if (loop.slot < 0) {
                continue;
            }
            ++record.played[def.name];
            Send({VoiceCommand::Kind::Start, loop.slot, loop.cue, gain, pan, 1, true, int(def.bus)});
        } else if (std::abs(gain - loop.sentGain) > 0.005f || std::abs(pan - loop.sentPan) > 0.02f) {
            Send({VoiceCommand::Kind::Update, loop.slot, 0, gain, pan, 1, true});
        } else {
            continue;
        }
        loop.sentGain = gain;
        loop.sentPan = pan;
    }
}

void AudioService::LateStep() {
    LoadBank();
    const double now = world.time().unscaledTime;
    const bool muted = IsMuted();
    if (muted != wasMuted) {
        wasMuted = muted;
        if (muted) {
            // Everything at once, ambient too; loops sound again on unmute.
            Send({VoiceCommand::Kind::StopAll});
            for (Slot& s : slots) {
                s = Slot{};
            }
            for (Loop& loop : loops) {
                loop.slot = -1;
                loop.sentGain = -1;
            }
        }
    }
    if (muted) {
        record.muted += static_cast<int>(pending.size());
        pending.clear();
        return;
    }
    SettleGains();
    UpdateListener();
    for (const Request& request : pending) {
        StartOneShot(request, now);
    }
    pending.clear();
    SettleLoops();
}

// Loops end with the scene and unsettled requests are forgotten, but one-shots already sounding
// are left to ring out.
void AudioService::SceneUnloading() {
    pending.clear();
    for (const Loop& loop : loops) {
        if (loop.slot >= 0) {
            Send({VoiceCommand::Kind::Stop, loop.slot});
        }
    }
    loops.clear();
    camera.Reset();
}

int AudioService::ActiveVoices() const {
    const double now = world.time().unscaledTime;
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [now](const Slot& s) { return s.end > now; }));
}

bool AudioService::AttachDevice(std::unique_ptr<AudioDevice> candidate) {
    LoadBank();
    std::string whyNot;
    const int rate = candidate ? candidate->Open(whyNot) : 0;
    if (rate <= 0) {
        Log::Info("audio: no sound device (" + (whyNot.empty() ? std::string("none given") : whyNot) +
                  "); the game runs silent");
        return false;
    }
    // Every sound is made here, once, for the device's rate.
    std::vector<std::vector<float>> samples;
    samples.reserve(cues.size());
    for (const SoundCue* cue : cues) {
        samples.push_back(Synthesize(*cue, rate));
    }
    mixer = std::make_unique<Mixer>(std::move(samples), voiceCap + LoopSlots, rate);
    device = std::move(candidate);
    sentMaster = -1;
    std::fill(std::begin(sentBus), std::end(sentBus), -1.0f);
    sentDucked = false;
    SettleGains();
    device->Start(*mixer);
    Log::Info("audio: " + device->Describe() + ", " + std::to_string(cues.size()) + " cues");
    return true;
}

bool AudioService::ReopenDevice(std::unique_ptr<AudioDevice> next) {
    Log::Info("audio: opening the sound device again");
    DetachDevice();
    for (Slot& s : slots) {
        s = Slot{};
    }
    for (Loop& loop : loops) {
        loop.slot = -1;
        loop.sentGain = -1;
    }
    return AttachDevice(std::move(next));
}

void AudioService::DetachDevice() {
    // The device stops pulling before the mixer goes.
    device.reset();
    mixer.reset();
}

nlohmann::json AudioService::Dump() const {
    nlohmann::json out;
    out["muted"] = IsMuted();
    out["soundOn"] = soundOn;
    out["forcedMute"] = forcedMute;
    out["masterVolume"] = masterVolume;
    nlohmann::json buses = nlohmann::json::object();
    for (const auto& [bus, name] : EnumNames<SoundBus>::values) {
        buses[name] = busVolume[size_t(bus)];
    }
    out["buses"] = buses;
    nlohmann::json ducked = nlohmann::json::array();
    for (const auto& [holder, until] : duckHolders) {
        ducked.push_back(holder);
    }
    out["ducked"] = ducked;
    out["paused"] = pausedInBackground;
    nlohmann::json music = nlohmann::json::array();
    for (const Loop& loop : loops) {
        if (cues[size_t(loop.cue)]->bus == SoundBus::Music) {
            music.push_back(cues[size_t(loop.cue)]->name);
        }
    }
    const float musicVolume = busVolume[size_t(SoundBus::Music)];
    out["music"] = {
        {"on", !IsMuted() && musicVolume > 0 && !music.empty()}, {"volume", musicVolume}, {"playing", music}};
    out["voiceCap"] = voiceCap;
    out["activeVoices"] = ActiveVoices();
    out["loops"] = loops.size();
    nlohmann::json played = nlohmann::json::object();
    for (const auto& [name, count] : record.played) {
        played[name] = count;
    }
    out["played"] = played;
    out["dropped"] = record.dropped;
    out["stolen"] = record.stolen;
    out["mutedRequests"] = record.muted;
    out["inaudible"] = record.inaudible;
    out["unknown"] = record.unknown;
    return out;
}

} // namespace engine
