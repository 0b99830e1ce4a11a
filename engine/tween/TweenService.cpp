#include "engine/tween/TweenService.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float EndTolerance = 1e-5f;

uint32_t SlotOf(uint64_t id) {
    return static_cast<uint32_t>(id & 0xffffffffu);
}
uint32_t GenerationOf(uint64_t id) {
    return static_cast<uint32_t>(id >> 32);
}

} // namespace

class TweenService::Busy {
public:
    explicit Busy(TweenService& s) : service(s) { ++service.busyDepth; }
    ~Busy() {
        if (--service.busyDepth == 0) {
            service.Sweep();
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenService& service;
};

TweenService::TweenService(World& world) : Service(world) {}

TweenService::~TweenService() = default;

TweenService& Tweens() {
    return World::Current().GetService<TweenService>();
}

Tween TweenService::Make(std::unique_ptr<TweenNode> node, float duration, const TweenTarget& target) {
    node->duration = std::max(duration, 0.0f);
    node->target = target;
    return Adopt(std::move(node));
}

Tween TweenService::Adopt(std::unique_ptr<TweenNode> node) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        generations.push_back(1);
    }
    node->id = (static_cast<uint64_t>(generations[slot]) << 32) | slot;
    const uint64_t id = node->id;
    running.push_back(node.get());
    slots[slot] = std::move(node);
    return Tween(*this, id, life);
}

TweenNode* TweenService::Find(uint64_t id) const {
    const uint32_t slot = SlotOf(id);
    if (slot >= slots.size() || generations[slot] != GenerationOf(id) || !slots[slot]) {
        return nullptr;
    }
    TweenNode* node = slots[slot].get();
    return node->state == TweenNode::State::Done ? nullptr : node;
}

// ---- Transforms ----

Tween TweenService::Move(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return Make(std::make_unique<ValueTween<Vec3>>([p] { return p->position(); },
                                                   [p](const Vec3& v) { p->SetPosition(v); }, end),
                duration, t);
}

Tween TweenService::LocalMove(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return Make(std::make_unique<ValueTween<Vec3>>([p] { return p->localPosition(); },
                                                   [p](const Vec3& v) { p->SetLocalPosition(v); }, end),
                duration, t);
}

Tween TweenService::MoveAxis(Transform& t, int axis, float end, float duration, bool world) {
    Transform* p = &t;
    if (world) {
        return Make(std::make_unique<ValueTween<float>>([p, axis] { return p->position()[axis]; },
                                                        [p, axis](const float& v) {
                                                            Vec3 pos = p->position();
                                                            pos[axis] = v;
                                                            p->SetPosition(pos);
                                                        },
                                                        end),
                    duration, t);
    }
    return Make(std::make_unique<ValueTween<float>>([p, axis] { return p->localPosition()[axis]; },
                                                    [p, axis](const float& v) {
                                                        Vec3 pos = p->localPosition();
                                                        pos[axis] = v;
                                                        p->SetLocalPosition(pos);
                                                    },
                                                    end),
                duration, t);
}

Tween TweenService::Jump(Transform& t, const Vec3& end, float height, int jumps, float duration) {
    return Make(std::make_unique<JumpTween>(t, end, height, jumps, true), duration, t);
}

Tween TweenService::LocalJump(Transform& t, const Vec3& end, float height, int jumps, float duration) {
    return Make(std::make_unique<JumpTween>(t, end, height, jumps, false), duration, t);
}

Tween TweenService::Scale(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return Make(std::make_unique<ValueTween<Vec3>>([p] { return p->localScale(); },
                                                   [p](const Vec3& v) { p->SetLocalScale(v); }, end),
                duration, t);
}

Tween TweenService::Rotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return Rotate(t, math::Euler(eulerEnd), duration);
}

Tween TweenService::Rotate(Transform& t, const Quat& end, float duration) {
    Transform* p = &t;
    return Make(std::make_unique<ValueTween<Quat>>([p] { return p->rotation(); },
                                                   [p](const Quat& q) { p->SetRotation(q); }, end),
                duration, t);
}

Tween TweenService::LocalRotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return LocalRotate(t, math::Euler(eulerEnd), duration);
}

Tween TweenService::LocalRotate(Transform& t, const Quat& end, float duration) {
    Transform* p = &t;
    return Make(std::make_unique<ValueTween<Quat>>([p] { return p->localRotation(); },
                                                   [p](const Quat& q) { p->SetLocalRotation(q); }, end),
                duration, t);
}

Tween TweenService::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    return Make(std::make_unique<PunchTween>(t, TransformChannel::LocalPosition, punch, vibrato, elasticity),
                duration, t);
}

Tween TweenService::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return Make(std::make_unique<PunchTween>(t, TransformChannel::LocalScale, punch, vibrato, elasticity),
                duration, t);
}

Tween TweenService::PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato,
                                  float elasticity) {
    return Make(
        std::make_unique<PunchTween>(t, TransformChannel::LocalRotation, punchDegrees, vibrato, elasticity),
        duration, t);
}

Tween TweenService::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Make(std::make_unique<ShakeTween>(t, TransformChannel::LocalPosition, strength, vibrato,
                                             randomness, fadeOut, world.random()),
                duration, t);
}

Tween TweenService::ShakeRotation(Transform& t, float duration, const Vec3& strengthDegrees, int vibrato,
                                  float randomness, bool fadeOut) {
    return Make(std::make_unique<ShakeTween>(t, TransformChannel::LocalRotation, strengthDegrees, vibrato,
                                             randomness, fadeOut, world.random()),
                duration, t);
}

// ---- Generic values ----

Tween TweenService::To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                       TweenTarget owner) {
    return Make(std::make_unique<ValueTween<float>>(std::move(get), std::move(set), end), duration, owner);
}

Tween TweenService::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                       float duration, TweenTarget owner) {
    return Make(std::make_unique<ValueTween<Vec3>>(std::move(get), std::move(set), end), duration, owner);
}

Tween TweenService::To(std::function<engine::Color()> get, std::function<void(const engine::Color&)> set,
                       const engine::Color& end, float duration, TweenTarget owner) {
    return Make(std::make_unique<ValueTween<engine::Color>>(std::move(get), std::move(set), end), duration,
                owner);
}

TweenSequence TweenService::Sequence() {
    Tween t = Adopt(std::make_unique<SequenceNode>());
    return TweenSequence(*this, t.id(), life);
}

// ---- Running ----

void TweenService::FrameStep() {
    Busy busy(*this);
    const float scaled = world.time().deltaTime;
    const float real = world.time().unscaledDeltaTime;
    // Tweens made by callbacks during this step start with the next one.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* node = running[i];
        if (node->parent == nullptr && node->state == TweenNode::State::Active) {
            Advance(*node, node->unscaled ? real : scaled);
        }
    }
}

void TweenService::Advance(TweenNode& node, float dt) {
    if (node.TargetGone()) {
        Finish(node, false);
        return;
    }
    if (!node.delayDone) {
        node.delayElapsed += dt;
        if (node.delayElapsed < node.delay - EndTolerance) {
            return;
        }
        dt = std::max(node.delayElapsed - node.delay, 0.0f);
        node.delayDone = true;
    }
    if (!node.started) {
        node.started = true;
        node.Begin();
    }
    const float length = node.LoopDuration();
    if (length <= 0) {
        node.Render(std::max(node.loops - 1, 0), 0);
        if (node.state != TweenNode::State::Done) {
            Finish(node, true);
        }
        return;
    }
    node.loopTime += dt;
    while (node.loopTime >= length - EndTolerance) {
        const bool last = node.loops >= 0 && node.loop + 1 >= node.loops;
        node.Render(node.loop, length);
        if (node.state == TweenNode::State::Done) {
            return;
        }
        if (last) {
            Finish(node, true);
            return;
        }
        node.loopTime = std::max(node.loopTime - length, 0.0f);
        // Endless loops only need the parity of their count.
        node.loop = node.loops < 0 ? (node.loop + 1) % 2 : node.loop + 1;
        node.LoopRestarted();
    }
    node.Render(node.loop, node.loopTime);
}

void TweenService::Finish(TweenNode& node, bool complete) {
    if (node.state == TweenNode::State::Done) {
        return;
    }
    if (complete) {
        node.state = TweenNode::State::Completing;
        RunTweenCallback(node.onComplete);
    }
    node.state = TweenNode::State::Done;
    needSweep = true;
}

void TweenService::CompleteNow(TweenNode& node) {
    if (node.TargetGone()) {
        Finish(node, false);
        return;
    }
    // Completing: a callback fired on the way must not find this node again.
    node.state = TweenNode::State::Completing;
    node.delayDone = true;
    if (!node.started) {
        node.started = true;
        node.Begin();
    }
    node.Render(node.loops > 0 ? node.loops - 1 : 0, node.LoopDuration());
    if (node.state == TweenNode::State::Completing) {
        RunTweenCallback(node.onComplete);
    }
    node.state = TweenNode::State::Done;
    needSweep = true;
}

int TweenService::Kill(const TweenTarget& target, bool complete) {
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    int count = 0;
    const size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        TweenNode* node = running[i];
        if (node->parent != nullptr || node->state != TweenNode::State::Active || !node->Drives(target.key)) {
            continue;
        }
        ++count;
        if (complete) {
            CompleteNow(*node);
        } else {
            Finish(*node, false);
        }
    }
    return count;
}

void TweenService::Kill(uint64_t id, bool complete) {
    TweenNode* node = Find(id);
    if (node == nullptr || node->parent != nullptr || node->state != TweenNode::State::Active) {
        return;
    }
    Busy busy(*this);
    if (complete) {
        CompleteNow(*node);
    } else {
        Finish(*node, false);
    }
}

int TweenService::Rewind(const TweenTarget& target) {
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    int count = 0;
    // Newest first, so the oldest tween's start value is the one that stays.
    for (size_t i = running.size(); i-- > 0;) {
        TweenNode* node = running[i];
        if (node->parent != nullptr || node->state != TweenNode::State::Active || !node->Drives(target.key)) {
            continue;
        }
        ++count;
        if (node->started && !node->TargetGone()) {
            node->Restore();
        }
        Finish(*node, false);
    }
    return count;
}

bool TweenService::IsTweening(const TweenTarget& target) const {
    if (target.key == nullptr) {
        return false;
    }
    return std::any_of(running.begin(), running.end(), [&](const TweenNode* node) {
        return node->parent == nullptr && node->state == TweenNode::State::Active && node->Drives(target.key);
    });
}

void TweenService::KillAll(bool complete) {
    Busy busy(*this);
    const size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        TweenNode* node = running[i];
        if (node->parent != nullptr || node->state != TweenNode::State::Active) {
            continue;
        }
        if (complete) {
            CompleteNow(*node);
        } else {
            Finish(*node, false);
        }
    }
}

int TweenService::activeCount() const {
    return static_cast<int>(std::count_if(running.begin(), running.end(), [](const TweenNode* node) {
        return node->parent == nullptr && node->state != TweenNode::State::Done;
    }));
}

void TweenService::Sweep() {
    if (!needSweep) {
        return;
    }
    needSweep = false;
    std::vector<TweenNode*> ended;
    std::erase_if(running, [&](TweenNode* node) {
        if (node->parent != nullptr) {
            return true; // now part of a sequence
        }
        if (node->state == TweenNode::State::Done) {
            ended.push_back(node);
            return true;
        }
        return false;
    });
    for (TweenNode* node : ended) {
        Free(*node);
    }
}

void TweenService::Free(TweenNode& node) {
    node.ForEachChild([this](TweenNode& child) { Free(child); });
    const uint32_t slot = SlotOf(node.id);
    ++generations[slot];
    freeSlots.push_back(slot);
    slots[slot].reset();
}

// ---- Handles ----

template <class Self> TweenNode* TweenControl<Self>::Node() const {
    if (owner == nullptr || life.expired()) {
        return nullptr;
    }
    return owner->Find(tweenId);
}

template <class Self> void TweenControl<Self>::Kill(bool complete) {
    if (Node() != nullptr) {
        owner->Kill(tweenId, complete);
    }
}

template class TweenControl<Tween>;
template class TweenControl<TweenSequence>;

SequenceNode* TweenSequence::Sequence() const {
    return static_cast<SequenceNode*>(Node());
}

TweenNode* TweenSequence::Adoptable(TweenNode* child) const {
    SequenceNode* self = Sequence();
    if (self == nullptr || child == nullptr || child == self || child->parent != nullptr || child->started ||
        child->state != TweenNode::State::Active) {
        return nullptr;
    }
    return child;
}

TweenSequence& TweenSequence::Append(const Tween& t) {
    if (TweenNode* child = Adoptable(t.Node())) {
        Sequence()->Append(*child);
    }
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& t) {
    if (TweenNode* child = Adoptable(t.Node())) {
        Sequence()->Join(*child);
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, const Tween& t) {
    if (TweenNode* child = Adoptable(t.Node())) {
        Sequence()->Insert(at, *child);
    }
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenSequence& s) {
    if (TweenNode* child = Adoptable(s.Node())) {
        Sequence()->Append(*child);
    }
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenSequence& s) {
    if (TweenNode* child = Adoptable(s.Node())) {
        Sequence()->Join(*child);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (SequenceNode* self = Sequence()) {
        self->AppendCallback(std::move(callback));
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (SequenceNode* self = Sequence()) {
        self->AppendInterval(seconds);
    }
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (SequenceNode* self = Sequence()) {
        self->PrependInterval(seconds);
    }
    return *this;
}

} // namespace engine
