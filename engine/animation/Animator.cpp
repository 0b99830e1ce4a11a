#include "engine/animation/Animator.h"

#include "engine/animation/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

namespace {

// currentStateName returns a reference, so it needs an empty string that outlives the call.
const std::string NoState;
const std::string AnyState = "Any";

} // namespace

void Animator::Awake() {
    if (World* w = World::TryCurrent()) {
        w->GetService<AnimationService>();
    }
    EnsureReady();
}

// Compares the controller with the one last set up, so a newly assigned controller takes effect at
// the next setter, Play or Advance. Parameters then return to their defaults and the default state
// starts; the const getters do not come here and show the old values until then.
void Animator::EnsureReady() {
    if (controller == initialised) {
        return;
    }
    initialised = controller;
    values.clear();
    state = nullptr;
    seconds = 0;
    if (controller == nullptr) {
        return;
    }
    for (const AnimatorParameter& p : controller->parameters) {
        values[p.name] = {p.type, p.defaultFloat, p.defaultBool};
    }
    Enter(controller->DefaultState());
}

// The type must match: SetBool on a Trigger is refused with a warning. Without a controller the
// write is dropped silently.
Animator::Value* Animator::Param(const std::string& name, AnimatorParameterType type) {
    EnsureReady();
    auto it = values.find(name);
    if (it == values.end() || it->second.type != type) {
        if (controller != nullptr) {
            Log::Warning("Animator on \"" + gameObject().name + "\": parameter \"" + name +
                         "\" does not exist");
        }
        return nullptr;
    }
    return &it->second;
}

const Animator::Value* Animator::Param(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Param(name, AnimatorParameterType::Float)) {
        v->number = value;
    }
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = Param(name);
    return v != nullptr ? v->number : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = Param(name);
    return v != nullptr && v->flag;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger)) {
        v->flag = true;
    }
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return GetBool(name);
}

const std::string& Animator::currentStateName() const {
    return state != nullptr ? state->name : NoState;
}

// Needs a current state. A blend is timed by its first motion; a missing clip or a length of zero
// or less counts as one second, so callers can divide by the result.
float Animator::ClipLength() const {
    const AnimationClip* clip = state->clip;
    if (clip == nullptr && !state->blend.empty()) {
        clip = state->blend.front().clip;
    }
    return clip != nullptr && clip->length > 0 ? clip->length : 1.0f;
}

bool Animator::Loops() const {
    if (state->clip != nullptr) {
        return state->clip->loop;
    }
    // Locomotion blends cycle unless their first motion says otherwise.
    return state->blend.empty() || state->blend.front().clip == nullptr || state->blend.front().clip->loop;
}

float Animator::normalizedTime() const {
    if (state == nullptr) {
        return 0;
    }
    const float t = seconds / ClipLength();
    return Loops() ? t : std::min(t, 1.0f);
}

float Animator::blendValue() const {
    return state != nullptr && !state->blendParameter.empty() ? GetFloat(state->blendParameter) : 0.0f;
}

void Animator::Play(const std::string& stateName) {
    EnsureReady();
    if (controller == nullptr) {
        return;
    }
    const AnimatorState* s = controller->FindState(stateName);
    if (s == nullptr) {
        Log::Warning("Animator on \"" + gameObject().name + "\": state \"" + stateName + "\" does not exist");
        return;
    }
    Enter(s);
}

// The counter rises even when the same state is entered again, so a receiver that replays the
// current state is noticed too.
void Animator::Enter(const AnimatorState* next) {
    state = next;
    seconds = 0;
    ++entries;
}

// An empty list holds, and a missing parameter fails. If and IfNot read a Float as true when it is
// not zero. Greater and Less read number, which for a Bool or Trigger stays at the parameter's
// defaultFloat, as their setters write only flag.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value* v = Param(c.parameter);
        if (v == nullptr) {
            return false;
        }
        const bool flag = v->type == AnimatorParameterType::Float ? v->number != 0 : v->flag;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If:
            holds = flag;
            break;
        case ConditionMode::IfNot:
            holds = !flag;
            break;
        case ConditionMode::Greater:
            holds = v->number > c.threshold;
            break;
        case ConditionMode::Less:
            holds = v->number < c.threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::TryTransitions(bool atExit) {
    for (const AnimatorTransition& t : controller->transitions) {
        // "Any" leaves out the state already current, so such a transition cannot keep restarting
        // it; one that names the state in from may still lead back to it.
        const bool fromHere = t.from == state->name || (t.from == AnyState && t.to != state->name);
        if (!fromHere || t.hasExitTime != atExit) {
            continue;
        }
        // Without an exit time a transition needs a condition, or it would fire every frame.
        if (!t.hasExitTime && t.conditions.empty()) {
            continue;
        }
        // In a looping state the time grows past 1, so an exit time of 0.75 stays passed in later
        // loops and the transition fires as soon as its conditions hold.
        if (t.hasExitTime && normalizedTime() < t.exitTime) {
            continue;
        }
        if (!ConditionsHold(t)) {
            continue;
        }
        const AnimatorState* next = controller->FindState(t.to);
        if (next == nullptr) {
            continue;
        }
        // Triggers are used up by the transition they fire.
        for (const AnimatorCondition& c : t.conditions) {
            // Cleared only once next is known to exist, so a transition that fails leaves its
            // triggers set.
            auto it = values.find(c.parameter);
            if (it != values.end() && it->second.type == AnimatorParameterType::Trigger) {
                it->second.flag = false;
            }
        }
        Enter(next);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    EnsureReady();
    if (state == nullptr || !isActiveAndEnabled()) {
        return;
    }
    TryTransitions(false);
    const float length = ClipLength();
    const float before = seconds;
    float after = seconds + dt * speed * state->speed;
    if (!Loops()) {
        after = std::min(after, length);
    }
    seconds = after;
    // False means the state has changed or this animator may be gone, so no member may be touched
    // afterwards.
    if (!FireEvents(before, after, length)) {
        return;
    }
    TryTransitions(true);
}

bool Animator::FireEvents(float from, float to, float length) {
    const AnimationClip* clip = state->clip;
    if (clip == nullptr || clip->events.empty() || to <= from) {
        return true;
    }
    const Ref<Animator> self(this);
    const uint64_t entry = entries;
    // A receiver may switch the animator off or change its state: stop there.
    auto stillHere = [&] { return self.Get() != nullptr && isActiveAndEnabled() && entries == entry; };
    const bool loops = clip->loop;
    // For a 2-second loop, a step from 1.5 to 2.5 covers cycles 0 and 1: an event at 0.5 is tested
    // at 0.5 and at 2.5, and fires once, for 2.5.
    const long firstCycle = loops ? static_cast<long>(std::floor(from / length)) : 0;
    const long lastCycle = loops ? static_cast<long>(std::floor(to / length)) : 0;
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& e : clip->events) {
            const float at = static_cast<float>(cycle) * length + std::min(e.time, length);
            // An event at the very end of a one-shot clip fires when the end is reached.
            const bool atEnd = !loops && e.time >= length && to >= length && from < length;
            // Reached this step; an event at the state's very start fires on its first step.
            const bool reached = (at > from || (at == 0 && from == 0)) && at <= to;
            if (reached || atEnd) {
                Deliver(e.name);
                if (!stillHere()) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Animator::Deliver(const std::string& eventName) {
    // Works from a list of Refs, because a receiver may add or remove components, which would
    // upset a walk over the live list.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components()) {
        receivers.emplace_back(c.get());
    }
    bool handled = false;
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        // The call stands left of the ||, so later receivers still hear an event that one has
        // already handled.
        Scene::Guard(*c, "OnAnimationEvent", [&] { handled = c->OnAnimationEvent(eventName) || handled; });
    }
    if (!handled) {
        Log::Warning("Animation event \"" + eventName + "\" on \"" + gameObject().name +
                     "\" has no receiver");
    }
}

} // namespace engine
