#include "engine/tween/TweenNode.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

// Free slots per size class (multiples of 16 bytes); blocks are kept for the
// life of the process and stay reachable from here.
class NodeSlots {
public:
    static constexpr std::size_t Step = 16;
    static constexpr std::size_t Classes = 64; // up to 1 KiB
    static constexpr std::size_t PerBlock = 64;

    void* Take(std::size_t size) {
        // Rounds up to whole steps: 40 bytes give class 3, a 48-byte slot. Give repeats this sum,
        // so a slot returns to the list it came from.
        const std::size_t c = (size + Step - 1) / Step;
        if (c >= Classes) {
            return ::operator new(size);
        }
        std::vector<void*>& free = freeSlots[c];
        if (free.empty()) {
            const std::size_t slot = c * Step;
            blocks.push_back(std::make_unique<std::byte[]>(slot * PerBlock));
            std::byte* base = blocks.back().get();
            for (std::size_t i = PerBlock; i-- > 0;) {
                free.push_back(base + i * slot);
            }
        }
        void* p = free.back();
        free.pop_back();
        return p;
    }
    void Give(void* p, std::size_t size) {
        const std::size_t c = (size + Step - 1) / Step;
        if (c >= Classes) {
            ::operator delete(p);
            return;
        }
        freeSlots[c].push_back(p);
    }

private:
    std::vector<void*> freeSlots[Classes];
    std::vector<std::unique_ptr<std::byte[]>> blocks;
};

NodeSlots& Slots() {
    static NodeSlots* slots = new NodeSlots; // never freed: nodes may outlive static destruction
    return *slots;
}

} // namespace

void* TweenNode::operator new(std::size_t size) {
    return Slots().Take(size);
}

// The virtual destructor makes size that of the object's real type, which Give needs to find the
// right list.
void TweenNode::operator delete(void* p, std::size_t size) {
    if (p != nullptr) {
        Slots().Give(p, size);
    }
}

void RunTweenCallback(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    // An exception let out here would leave the caller halfway, for example with a node stuck in
    // Completing.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed with an unknown exception");
    }
}

void TweenNode::RenderPlaced(float time) {
    const float length = LoopDuration();
    const int count = timing.loops > 1 ? timing.loops : 1;
    if (length <= 0) {
        Render(count - 1, 0);
        return;
    }
    int index = std::min(static_cast<int>(std::floor(time / length)), count - 1);
    float local = time - static_cast<float>(index) * length;
    if (index > timing.loop) {
        // Let the finished loops end properly before the next one begins.
        Render(timing.loop, length);
        while (timing.loop < index) {
            ++timing.loop;
            LoopRestarted();
        }
    }
    Render(index, std::min(local, length));
}

void Tweener::Render(int loopIndex, float time) {
    const float linear = LoopProgress(time, clock.duration, IsBackwards(timing.loopType, loopIndex));
    Apply(Evaluate(clock.ease, linear), linear);
}

void SequenceNode::Place(float at, TweenNode& child) {
    at += child.timing.delay;
    parts.push_back({at, &child, {}, false});
    child.parent = this;
    end = std::max(end, at + child.PlacedDuration());
    sorted = false;
}

void SequenceNode::Append(TweenNode& child) {
    // Taken before Place moves the end: appending 3 seconds at end 2 sets this to 2 and the end to
    // 5, and a Join then starts at 2.
    lastAppendAt = end;
    Place(end, child);
}

void SequenceNode::Join(TweenNode& child) {
    Place(lastAppendAt, child);
}

void SequenceNode::Insert(float at, TweenNode& child) {
    Place(std::max(at, 0.0f), child);
}

void SequenceNode::AppendCallback(std::function<void()> callback) {
    parts.push_back({end, nullptr, std::move(callback), false});
    sorted = false;
}

void SequenceNode::AppendInterval(float seconds) {
    end += std::max(seconds, 0.0f);
}

void SequenceNode::PrependInterval(float seconds) {
    seconds = std::max(seconds, 0.0f);
    for (Part& p : parts) {
        p.at += seconds;
    }
    end += seconds;
    lastAppendAt += seconds;
}

void SequenceNode::SortParts() {
    if (!sorted) {
        // Stable, so a callback appended between two tweens fires before the second begins at the
        // same time.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const Part& a, const Part& b) { return a.at < b.at; });
        sorted = true;
    }
}

// After a callback: killed, or a target destroyed at once, so the parts after
// it must not touch it.
bool SequenceNode::Stopped() const {
    return timing.state == TweenState::Done || TargetGone();
}

void SequenceNode::Render(int, float time) {
    SortParts();
    const bool atEnd = time >= end - TweenEndTolerance;
    // Index loop: a callback may kill this sequence, which only marks it done.
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if (part.done) {
            continue;
        }
        if (time < part.at - TweenEndTolerance && !atEnd) {
            break;
        }
        if (part.child == nullptr) {
            part.done = true;
            RunTweenCallback(part.callback);
            if (Stopped()) {
                return;
            }
            continue;
        }
        TweenNode& child = *part.child;
        child.StartOnce();
        const float local = atEnd ? child.PlacedDuration() : time - part.at;
        if (local >= child.PlacedDuration() - TweenEndTolerance) {
            child.RenderPlaced(child.PlacedDuration());
            part.done = true;
            RunTweenCallback(child.onComplete);
            if (Stopped()) {
                return;
            }
        } else {
            child.RenderPlaced(std::max(local, 0.0f));
        }
    }
}

void SequenceNode::LoopRestarted() {
    for (Part& p : parts) {
        p.done = false;
        if (p.child != nullptr) {
            p.child->timing.loop = 0;
        }
    }
}

void SequenceNode::Restore() {
    SortParts();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it->child != nullptr && it->child->timing.started) {
            it->child->Restore();
        }
    }
}

bool SequenceNode::Drives(const void* key) const {
    return std::any_of(parts.begin(), parts.end(),
                       [key](const Part& p) { return p.child != nullptr && p.child->Drives(key); });
}

// One lost target counts for the whole sequence, nested ones included.
bool SequenceNode::TargetGone() const {
    return std::any_of(parts.begin(), parts.end(),
                       [](const Part& p) { return p.child != nullptr && p.child->TargetGone(); });
}

void SequenceNode::ForEachChild(const std::function<void(TweenNode&)>& f) {
    for (Part& p : parts) {
        if (p.child != nullptr) {
            f(*p.child);
        }
    }
}

} // namespace engine
