#pragma once
// The identifiers of the game states.
#include <string>
#include <utility>

namespace engine {
template <class E> struct EnumNames;
}

namespace Corvel {

enum class GameStateID : int {
    Loading = 0,
    Menu = 1,
    Game = 2,
    Pause = 3,
    Result = 10,
    Shop = 20,
    Settings = 30,
};

// The enumerator's name ("Loading"), or the number for values without one.
std::string ToString(GameStateID id);

} // namespace Corvel

template <> struct engine::EnumNames<Corvel::GameStateID> {
    static constexpr std::pair<Corvel::GameStateID, const char*> values[] = {
        {Corvel::GameStateID::Loading, "Loading"},   {Corvel::GameStateID::Menu, "Menu"},
        {Corvel::GameStateID::Game, "Game"},         {Corvel::GameStateID::Pause, "Pause"},
        {Corvel::GameStateID::Result, "Result"},     {Corvel::GameStateID::Shop, "Shop"},
        {Corvel::GameStateID::Settings, "Settings"},
    };
};
