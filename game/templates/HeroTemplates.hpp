#pragma once
// The templates behind the game data hub's catalogues, built from data/catalogue.json: one
// hero per outfit, the weapons, one arrow per outfit (its own skin) and the stickmen of the
// other side. What an editor would hold for each of them is in the builders below.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/templates/Catalogue.hpp"

namespace velmora {

class GameData;

class HeroTemplates {
public:
    explicit HeroTemplates(Catalogue catalogue);
    // The arrow templates read the catalogue kept here, so the set stays where it was made.
    HeroTemplates(const HeroTemplates&) = delete;
    HeroTemplates& operator=(const HeroTemplates&) = delete;

    // The templates of <game data>/catalogue.json, made on first use and kept for the run;
    // nullptr, after one logged line naming the file and the field, when it cannot be used.
    static const HeroTemplates* Shared();

    const Catalogue& catalogue() const { return catalogue_; }
    const Prefab* Hero(int outfitId) const;
    const Prefab* Weapon(int weaponId) const;
    const Prefab* Arrow(int outfitId) const;
    const Prefab* People(int id) const;

    // Fills the four catalogues of a hub.
    void FillCatalogues(GameData& hub) const;

private:
    Catalogue catalogue_;
    std::vector<std::shared_ptr<const Prefab>> heroes_;   // by outfit id
    std::vector<std::shared_ptr<const Prefab>> weapons_;  // in catalogue order
    std::vector<std::shared_ptr<const Prefab>> arrows_;   // by outfit id
    std::vector<std::shared_ptr<const Prefab>> people_;
};

// The game data hub of the first scene: an object "GameData" whose catalogues hold the
// shared templates. Nothing, after the catalogue's error line, when data/catalogue.json
// cannot be used.
GameData* AddGameDataHub(Scene& scene);

// The hero (or a stickman of the other side): body, skeleton in the given skin, limbs
// following the bones with their joints and hand holders, the upper-body bend, the arm
// animator, the spawn effect, the two death effects and the path follower (off).
void BuildStickmanTemplate(GameObject& root, int id, const std::string& skin, int arrowBonus);
// A weapon: its look, shoot points spread by `spread`, string, drawn arrows and hand follower.
void BuildWeaponTemplate(GameObject& root, const WeaponData& weapon);
// The art of an arrow skin, nose towards +x, in world units.
ShapeList ArrowSkinShapes(const ArrowSkinData& skin);
// The arrow of outfit `outfitId`: every skin of the catalogue, its own one shown.
void BuildArrowTemplate(GameObject& root, const Catalogue& catalogue, int outfitId);
// The drawn look of one arrow skin, nose along +x.
ShapeList ArrowSkinShapes(const ArrowSkinData& skin);

}  // namespace velmora
