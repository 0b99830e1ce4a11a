#pragma once
// Which of the nine hooks each game system class gives its own body, decided
// from the class itself at compile time and recorded per class.
#include "framework/GameSystem.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Corvel {

inline constexpr uint32_t HookGameStart = 1u << 0;
inline constexpr uint32_t HookStateEnter = 1u << 1;
inline constexpr uint32_t HookInit = 1u << 2;
inline constexpr uint32_t HookUpdate = 1u << 3;
inline constexpr uint32_t HookLateUpdate = 1u << 4;
inline constexpr uint32_t HookFixedUpdate = 1u << 5;
inline constexpr uint32_t HookCustomTick = 1u << 6;
inline constexpr uint32_t HookStateExit = 1u << 7;
inline constexpr uint32_t HookGameEnd = 1u << 8;

template <class T> constexpr uint32_t HooksOf() {
    static_assert(std::is_base_of_v<GameSystem, T>);
    using B = GameSystem;
    uint32_t m = 0;
    m |= std::is_same_v<decltype(&T::OnGameStart), void (B::*)()> ? 0 : HookGameStart;
    m |= std::is_same_v<decltype(&T::OnStateEnter), void (B::*)()> ? 0 : HookStateEnter;
    m |= std::is_same_v<decltype(&T::OnInit), void (B::*)()> ? 0 : HookInit;
    m |= std::is_same_v<decltype(&T::OnUpdate), void (B::*)()> ? 0 : HookUpdate;
    m |= std::is_same_v<decltype(&T::OnLateUpdate), void (B::*)()> ? 0 : HookLateUpdate;
    m |= std::is_same_v<decltype(&T::OnFixedUpdate), void (B::*)()> ? 0 : HookFixedUpdate;
    m |= std::is_same_v<decltype(&T::OnCustomTick), void (B::*)()> ? 0 : HookCustomTick;
    m |= std::is_same_v<decltype(&T::OnStateExit), void (B::*)()> ? 0 : HookStateExit;
    m |= std::is_same_v<decltype(&T::OnGameEnd), void (B::*)()> ? 0 : HookGameEnd;
    return m;
}

struct SystemHooks {
    template <class T> static void Record() { Record(typeid(T), HooksOf<T>()); }
    static void Record(std::type_index type, uint32_t hooks);
    // Throws std::logic_error naming the class when it was never recorded.
    static uint32_t Of(const GameSystem& system);
};

} // namespace Corvel
