#pragma once
// Finds the screens on its first frame, registers each screen of a concrete
// screen class under that class, offers those to the injection pass, and
// opens and closes screens on state changes. Its collections are class-wide
// and rebuilt at every manager start.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/GameStateID.h"
#include "framework/UIScreen.h"

#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

namespace Corvel {

class UIManager : public engine::Component {
public:
    void Start() override;

    static void OpenScreen(std::type_index type);
    static void CloseScreen(std::type_index type);
    template <class T> static void OpenScreen() { OpenScreen(typeid(T)); }
    template <class T> static void CloseScreen() { CloseScreen(typeid(T)); }
    static void CloseAllScreens();
    static void TryOpenScreenWithState(GameStateID id);
    // std::out_of_range when no screen of exactly T is registered.
    template <class T> static T* GetUIScreen() { return static_cast<T*>(Registered(typeid(T), true)); }

    static std::vector<UIScreen*> Screens();
    static std::vector<std::pair<std::type_index, UIScreen*>> ScreensByType();

private:
    static UIScreen* Registered(std::type_index type, bool required);

    static inline std::vector<engine::Ref<UIScreen>> uiScreens;
    static inline std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>>
        uiScreensByType; // in registration order
};

} // namespace Corvel
