#pragma once
// Plays an animator controller on its object: parameters in, current state
// and normalised time out (for the renderer), animation events to the
// object's components. A disabled animator does nothing.
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class Animator : public Component {
public:
    using RegistryTag = Animator; // advanced every frame
    const AnimatorController* controller = nullptr;
    float speed = 1;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Empty before the controller has a state.
    const std::string& currentStateName() const;
    // Time through the current state's clip; past 1 after loops (1.5 = halfway
    // through the second pass).
    float normalizedTime() const;
    // The blended state's parameter value, for the renderer to mix motions.
    float blendValue() const;
    // Jumps to a state now, from its start.
    void Play(const std::string& stateName);

    // One step of the state machine (driven by the animation service).
    void Advance(float dt);

    void Awake() override;

    template <class F> static void Fields(F& f) {
        f("controller", &Animator::controller);
        f("speed", &Animator::speed);
    }

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0;
        bool flag = false;
    };

    void EnsureReady();
    Value* Param(const std::string& name, AnimatorParameterType type);
    const Value* Param(const std::string& name) const;
    bool TryTransitions(bool atExit);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(const AnimatorState* state);
    float ClipLength() const;
    bool Loops() const;
    // False when a receiver switched the animator off or changed its state.
    bool FireEvents(float fromSeconds, float toSeconds, float length);
    void Deliver(const std::string& eventName);

    const AnimatorController* initialised = nullptr;
    std::unordered_map<std::string, Value> values;
    const AnimatorState* state = nullptr;
    float seconds = 0;    // time in the current state
    uint64_t entries = 0; // counts state entries, to notice a change mid-step
};

} // namespace engine
