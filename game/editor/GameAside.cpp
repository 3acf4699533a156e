/*
 * Sets the running game's process-wide state aside for as long as a GameAside lives, so that other
 * code can run a game of its own meanwhile. The constructor moves the profile, singletons, funnel
 * and popup hook into Kept and notes the services and mode; the destructor puts them back. Use it
 * as a local in a narrow scope.
 */
#include "game/editor/GameAside.hpp"

#include <functional>
#include <tuple>
#include <utility>

#include "engine/core/Input.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelFunnel.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNBridge.hpp"
#include "game/services/QNFA.hpp"
#include "game/services/QNIAP.hpp"
#include "game/services/QNPROMO.hpp"
#include "game/services/QNSO.hpp"
#include "game/ui/DontDestroy.hpp"
#include "game/ui/Fade.hpp"
#include "game/ui/FadeScreen.hpp"
#include "game/ui/UIRootGame.hpp"

namespace velmora {

namespace {

// The game's one-per-process objects, each found through a static of its class.
template <typename... T>
struct Singletons {
    std::tuple<Ref<T>...> kept;

    void SetAside() {
        // The references are copied before the statics are emptied; the other way round, only
        // empty ones would be kept.
        kept = {T::instance...};
        ((T::instance = Ref<T>{}), ...);
    }
    void PutBack() {
        std::apply([](Ref<T>&... refs) { ((T::instance = refs), ...); }, kept);
    }
};

}  // namespace

struct GameAside::Kept {
    std::unique_ptr<Prefs> profile;
    // A class with a static instance that a replay could disturb belongs in this list; one left
    // out stays in place.
    Singletons<GameData, Fade, FadeScreen, UIRootGame, DontDestroy, QNBridge, QNAD, QNFA, QNIAP, QNSO, QNPROMO> singletons;
    Ref<LevelFunnel> funnel;
    std::function<void(const std::string&)> menuPopup;
    PlatformServices::Installed services;
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::NONE;
};

GameAside::GameAside() : kept_(std::make_unique<Kept>()) {
    Kept& k = *kept_;
    k.profile = Prefs::SetAside();
    k.singletons.SetAside();
    k.funnel = std::exchange(LevelFunnel::current, Ref<LevelFunnel>{});
    k.menuPopup = std::exchange(GameData::menuPopup, nullptr);
    k.services = PlatformServices::installed();
    k.mode = PlayerData::mode;
}

GameAside::~GameAside() {
    Kept& k = *kept_;
    PlatformServices::Install(std::move(k.services));
    GameData::menuPopup = std::move(k.menuPopup);
    LevelFunnel::current = k.funnel;
    k.singletons.PutBack();
    Prefs::PutBack(std::move(k.profile));
    PlayerData::ResetPlayState();
    // Set after ResetPlayState, so the mode noted by the constructor is the one that stands,
    // whatever the reset leaves.
    PlayerData::mode = k.mode;
}

}  // namespace velmora
