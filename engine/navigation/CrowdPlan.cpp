#include "engine/navigation/CrowdPlan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Distances are compared with a little room: the crowd works them out in
// its own order of operations.
constexpr float kSlack = 1e-3f;

// How far a member taking part can get in one step: its speed, and the four
// collision passes, each pushing it at most 0.35 of two radii (or a hundredth
// of its velocity when two stand on one spot).
float Reach(const CrowdMember& m, float widest, float dt) {
    return m.maxSpeed * dt + 1.4f * (m.radius + widest) + 0.04f * m.maxSpeed;
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Members sorted along x, so that each looks only at those within a window along it.
class AlongX {
public:
    explicit AlongX(const std::vector<CrowdMember>& m) : members(m), order(m.size()) {
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return members[a].position.x < members[b].position.x; });
    }
    template <class F> void Near(size_t i, float window, F&& visit) const {
        const float x = members[i].position.x;
        auto first = std::lower_bound(order.begin(), order.end(), x - window,
                                      [&](size_t k, float v) { return members[k].position.x < v; });
        for (auto it = first; it != order.end() && members[*it].position.x <= x + window; ++it) {
            if (*it != i) {
                visit(*it);
            }
        }
    }

private:
    const std::vector<CrowdMember>& members;
    std::vector<size_t> order;
};

} // namespace

std::vector<bool> RestingOutOfReach(const std::vector<CrowdMember>& members, float dt) {
    const size_t n = members.size();
    std::vector<bool> takesPart(n);
    float widest = 0, farthest = 0;
    for (size_t i = 0; i < n; ++i) {
        takesPart[i] = !members[i].resting;
        widest = std::max(widest, members[i].radius);
    }
    for (const CrowdMember& m : members) {
        farthest = std::max(farthest, Reach(m, widest, dt));
    }
    const AlongX along(members);
    const float window = 2 * widest + farthest + kSlack;
    auto near = [&](size_t i, auto&& visit) { along.Near(i, window, visit); };
    // One touching another is left to the crowd: the collision pass may push it.
    for (size_t i = 0; i < n; ++i) {
        if (takesPart[i]) {
            continue;
        }
        near(i, [&](size_t j) {
            if (FlatDistance(members[i].position, members[j].position) <=
                members[i].radius + members[j].radius + kSlack) {
                takesPart[i] = true;
            }
        });
    }
    // Then every member one taking part may reach takes part, and so on.
    std::vector<size_t> open;
    for (size_t i = 0; i < n; ++i) {
        if (takesPart[i]) {
            open.push_back(i);
        }
    }
    while (!open.empty()) {
        const size_t b = open.back();
        open.pop_back();
        const float reach = Reach(members[b], widest, dt);
        near(b, [&](size_t i) {
            if (!takesPart[i] && FlatDistance(members[i].position, members[b].position) <=
                                     members[i].radius + members[b].radius + reach + kSlack) {
                takesPart[i] = true;
                open.push_back(i);
            }
        });
    }
    std::vector<bool> out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = !takesPart[i];
    }
    return out;
}

std::vector<bool> WithOthersNear(const std::vector<CrowdMember>& members, float share) {
    const AlongX along(members);
    std::vector<bool> out(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const CrowdMember& a = members[i];
        const float range = a.queryRange * share;
        along.Near(i, range, [&](size_t j) {
            const CrowdMember& b = members[j];
            if (std::abs(a.position.y - b.position.y) < (a.height + b.height) / 2 &&
                FlatDistance(a.position, b.position) <= range) {
                out[i] = true;
            }
        });
    }
    return out;
}

} // namespace engine
