#pragma once
// States, parameters and transitions of an animator, described in content.
// A state plays a clip (or blends locomotion clips by a float parameter); a
// transition leaves a state (or any state) when its conditions hold, or when
// the state's clip has run to its exit time.
#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less };

template <class E> struct EnumNames;
template <> struct EnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, const char*> values[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"}};
};
template <> struct EnumNames<ConditionMode> {
    static constexpr std::pair<ConditionMode, const char*> values[] = {{ConditionMode::If, "If"},
                                                                       {ConditionMode::IfNot, "IfNot"},
                                                                       {ConditionMode::Greater, "Greater"},
                                                                       {ConditionMode::Less, "Less"}};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;

    template <class F> static void Fields(F& f) {
        f("name", &AnimatorParameter::name);
        f("type", &AnimatorParameter::type);
        f("defaultFloat", &AnimatorParameter::defaultFloat);
        f("defaultBool", &AnimatorParameter::defaultBool);
    }
};

// One clip of a blended state, used around its threshold of the blend parameter.
struct BlendMotion {
    const AnimationClip* clip = nullptr;
    float threshold = 0;

    template <class F> static void Fields(F& f) {
        f("clip", &BlendMotion::clip);
        f("threshold", &BlendMotion::threshold);
    }
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1;
    // When set, the state blends these motions by this float parameter; the
    // state's time runs with the first motion's length.
    std::string blendParameter;
    std::vector<BlendMotion> blend;

    template <class F> static void Fields(F& f) {
        f("name", &AnimatorState::name);
        f("clip", &AnimatorState::clip);
        f("speed", &AnimatorState::speed);
        f("blendParameter", &AnimatorState::blendParameter);
        f("blend", &AnimatorState::blend);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If; // If on a trigger: the trigger is set
    float threshold = 0;

    template <class F> static void Fields(F& f) {
        f("parameter", &AnimatorCondition::parameter);
        f("mode", &AnimatorCondition::mode);
        f("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string from; // a state name, or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Leave only once the state's normalised time reaches exitTime (1 = clip end).
    bool hasExitTime = false;
    float exitTime = 1;

    template <class F> static void Fields(F& f) {
        f("from", &AnimatorTransition::from);
        f("to", &AnimatorTransition::to);
        f("conditions", &AnimatorTransition::conditions);
        f("hasExitTime", &AnimatorTransition::hasExitTime);
        f("exitTime", &AnimatorTransition::exitTime);
    }
};

class AnimatorController : public Asset {
public:
    std::string defaultState; // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* DefaultState() const;

    template <class F> static void Fields(F& f) {
        f("defaultState", &AnimatorController::defaultState);
        f("parameters", &AnimatorController::parameters);
        f("states", &AnimatorController::states);
        f("transitions", &AnimatorController::transitions);
    }
};

} // namespace engine
