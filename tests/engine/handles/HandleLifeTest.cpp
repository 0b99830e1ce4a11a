// The life of a handle, asked of everything that hands one out: alive once
// made, gone once ended (stopped, or run out by itself), still gone when a
// newer one holds its slot, and the default handle never alive.
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/signals/Signal.h"
#include "engine/tween/TweenService.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

void Run(engine::World& world, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
        world.Tick(0.1f);
    }
}

struct TweenUser {
    using Id = engine::TweenHandle;
    engine::World world;
    engine::TweenService& tweens = world.GetService<engine::TweenService>();
    float value = 0;

    Id Make() {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).id();
    }
    void Stop(Id id) { tweens.Kill(id, false); }
    void RunOut(Id) { Run(world, 1.5f); }
    bool Alive(Id id) const { return tweens.IsActive(id); }
};

struct Host : engine::Component {
    engine::Routine WaitsASecond() { co_await engine::WaitForSeconds{1}; }
};

struct RoutineUser {
    using Id = engine::RoutineId;
    engine::World world;
    Host& host = world.scene().CreateObject("host").AddComponent<Host>();

    Id Make() { return host.StartRoutine(host.WaitsASecond()); }
    void Stop(Id id) { world.scene().routines().Stop(id); }
    void RunOut(Id) { Run(world, 1.5f); }
    bool Alive(Id id) { return world.scene().routines().Alive(id); }
};

// The handle of a delayed return: stopped by cancelling it, run out when due.
struct PoolUser {
    using Id = engine::ObjectPool::ReturnHandle;
    engine::World world;
    engine::ObjectPool& pool = world.GetService<engine::ObjectPool>();
    engine::GameObject& piece = world.templates().CreateObject("Piece");
    engine::GameObject* out = nullptr;

    Id Make() {
        out = &pool.Spawn(piece, {}, engine::math::Identity);
        return pool.Despawn(*out, 1.0f);
    }
    void Stop(Id) { pool.CancelReturn(*out); }
    void RunOut(Id) { Run(world, 1.5f); }
    bool Alive(Id id) const { return pool.ReturnPending(id); }
};

// A listener: stopped by removing it, run out when a dispatch finds its owner gone.
struct ListenerUser {
    using Id = engine::ListenerId;
    engine::Signal<> signal;
    std::shared_ptr<int> owner;

    Id Make() {
        owner = std::make_shared<int>(0);
        return signal.AddListener([] {}, owner);
    }
    void Stop(Id id) { signal.RemoveListener(id); }
    void RunOut(Id) {
        owner.reset();
        signal.Dispatch();
    }
    bool Alive(Id id) const { return signal.HasListener(id); }
};

template <class User> class HandleLife : public ::testing::Test {
protected:
    User user;
};
using Users = ::testing::Types<TweenUser, RoutineUser, PoolUser, ListenerUser>;
TYPED_TEST_SUITE(HandleLife, Users);

TYPED_TEST(HandleLife, AliveUntilEndedThenGoneForGood) {
    using Id = typename TypeParam::Id;
    TypeParam& user = this->user;
    const struct {
        const char* how;
        void (TypeParam::*end)(Id);
    } ends[] = {{"stopped", &TypeParam::Stop}, {"run out", &TypeParam::RunOut}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        const Id first = user.Make();
        EXPECT_TRUE(user.Alive(first));
        (user.*end.end)(first);
        EXPECT_FALSE(user.Alive(first));

        const Id second = user.Make(); // takes the freed slot, a generation on
        EXPECT_EQ(second.slot(), first.slot());
        EXPECT_NE(second.generation(), first.generation());
        EXPECT_TRUE(user.Alive(second));
        EXPECT_FALSE(user.Alive(first));
        user.Stop(second);
        EXPECT_FALSE(user.Alive(second));
    }
    EXPECT_FALSE(user.Alive(Id{}));
}

} // namespace
