#pragma once
// The one hub that lives from the first scene to the end of the process: the catalogues of
// stickman, weapon and arrow templates, the daily reset and the play clock, whose seconds are
// saved on whole seconds, at each scene change and at the end.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"

namespace velmora {

class GameData : public Component {
public:
    static inline Ref<GameData> instance;

    std::vector<const Prefab*> bowStorage;
    std::vector<const Prefab*> stickStoragePlayer;
    std::vector<const Prefab*> stickStoragePeople;
    std::vector<const Prefab*> arrowStorage;
    // By outfit id: the id of the weapon that outfit carries in the catalogue.
    std::vector<int> weaponOfOutfit;

    // Today's local date; tests replace it.
    static inline std::function<std::tm()> today;
    // Shows the menu's root pop-up; the menu scene sets it while it is loaded.
    static inline std::function<void(const std::string&)> menuPopup;

    void Awake() override;
    void Update() override { SetTimePlayGame(); }
    void OnDestroy() override;

    const Prefab* GetStickmanPrefab(int id, bool isPlayer) const;
    const Prefab* GetBowPrefab(int id) const;
    const Prefab* GetArrowPrefab(int id) const;
    // The weapon the outfit carries; 0, the first bow, for an outfit the table does not know.
    int GetOutfitWeaponId(int outfitId) const;

    void CheckTime();
    void SetTimePlayGame();

    // The daily mission draw and checks.
    void SelectMissionInGame();
    bool CheckMissionInGame(int idMission) const;
    void SetInitialMission(int idMission);

private:
    float sinceSceneLoad_ = 0;
};

}  // namespace velmora
