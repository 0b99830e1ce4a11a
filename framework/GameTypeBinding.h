/*
 * Fills a GameTypeBinding from three concrete game classes and installs it. The lambdas are
 * created where those classes are complete, so the framework can cast, create, encode and decode
 * records through function objects while seeing only forward declarations.
 */
#pragma once
// Binds the game's record and configuration classes to the framework. Include
// only from the game's registration code: it pulls in the record serializer.
#include "engine/core/Asset.h"
#include "engine/records/BinaryRecord.h"
#include "framework/GameTypes.h"

#include <concepts>
#include <type_traits>

namespace Corvel {

template <class P, class G, class C> void BindGameTypes() {
    static_assert(std::is_base_of_v<engine::Object, P> && std::is_base_of_v<PlayerData, P>);
    static_assert(std::is_base_of_v<engine::Object, G> && std::is_base_of_v<GameData, G>);
    static_assert(std::is_base_of_v<engine::Asset, C> && std::is_base_of_v<GameConfig, C>);
    GameTypeBinding b;
    // The cast targets the concrete class, and the result then converts to the declared base; an
    // item of another class gives null.
    b.asPlayerData = [](engine::Object* o) -> PlayerData* { return dynamic_cast<P*>(o); };
    b.asGameData = [](engine::Object* o) -> GameData* { return dynamic_cast<G*>(o); };
    b.asGameConfig = [](const engine::Object* o) -> const GameConfig* { return dynamic_cast<const C*>(o); };
    b.playerDataType = typeid(P);
    b.gameDataType = typeid(G);
    b.newPlayerData = [] { return std::unique_ptr<engine::Object>(new P()); };
    b.newGameData = [] { return std::unique_ptr<engine::Object>(new G()); };
    b.encodePlayerData = [](const engine::Object& o) {
        // A reference cast throws std::bad_cast on a record of another class, where the pointer
        // casts above give null.
        return engine::EncodeRecord(dynamic_cast<const P&>(o));
    };
    b.decodePlayerData = [](std::string_view bytes) {
        // The record is handed out only once decoding has finished; if decoding throws, it is
        // freed here.
        auto record = std::make_unique<P>();
        engine::DecodeRecordInto(bytes, *record);
        return std::unique_ptr<engine::Object>(std::move(record));
    };
    // Decided at compile time: without a Repair() whose result converts to a list of strings, the
    // function stays empty, and PlayerDataInstaller tests for that before calling it.
    if constexpr (requires(P & p) {
                      { p.Repair() } -> std::convertible_to<std::vector<std::string>>;
                  }) {
        b.repairPlayerData = [](engine::Object& o) { return dynamic_cast<P&>(o).Repair(); };
    }
    SetGameTypes(std::move(b));
}

} // namespace Corvel
