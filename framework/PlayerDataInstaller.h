#pragma once
// Loads the saved progress at start-up and saves the whole record whenever
// the bootstrap's save event is raised.
#include "engine/storage/PreferenceStore.h"
#include "framework/GameTypes.h"
#include "framework/Installer.h"

#include <memory>
#include <string>

namespace engine {
class Object;
}

namespace Corvel {

class PlayerDataInstaller : public Installer {
public:
    static constexpr const char* saveKey = "saveKey";
    // How long the player sees that progress cannot be saved (once per run).
    static constexpr float NoticeSeconds = 8;

    // Authored; the running game does not consult it.
    bool isTesting = false;

    int Order() const override { return 2; }
    void Process() override;
    // A fresh record when nothing readable is stored. The bootstrap keeps it alive.
    Corvel::PlayerData* Load();
    void Save();

    template <class F> static void Fields(F& f) { f("isTesting", &PlayerDataInstaller::isTesting); }

private:
    engine::Object* HandlePlayerData();
    engine::Object* LoadRecord();

    // The save reached the store, or did not (told once, until it works again).
    void Saved();
    void Failed(const std::string& message, const std::string& cause);

    engine::Object* stored = nullptr; // the record as an item to inject
    Corvel::PlayerData* record = nullptr;
    bool failing = false;    // the last save did not reach the store
    bool playerTold = false; // the on-screen notice has been shown
    std::shared_ptr<const engine::PreferenceStore::CommitListener> commitListener;
};

} // namespace Corvel
